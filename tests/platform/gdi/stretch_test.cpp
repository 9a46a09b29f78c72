// Stretch copies: which source pixels each destination pixel combines, the
// three stretch modes, the shrink-then-raster-operation order, clipping,
// copies within one surface, and the same stretch laid down again from the
// kept result.
#include <algorithm>
#include <functional>

#include "gdi/stretch_reuse.h"
#include "support/gdi_test_support.h"

using namespace gditest;

namespace {

struct Stretch {
  int x, y, w, h, sx, sy, sw, sh;
};

uint32_t ApplyRop(DWORD rop, uint32_t dest, uint32_t v, uint32_t mask) {
  switch (rop) {
    case NOTSRCCOPY:
      return v ^ mask;
    case SRCAND:
      return dest & v;
    case SRCPAINT:
      return dest | v;
    default:
      return v;
  }
}

// Destination pixel d of an axis takes source pixels d*s/n .. (d+1)*s/n - 1,
// at least one; all of them must lie on the source surface.
std::function<uint32_t(int, int)> Expect(const w16::Surface& before, const w16::Surface& source,
                                         Stretch c, int16_t mode, DWORD rop) {
  uint32_t mask = before.depth() == 8 ? 0xFF : 0xFFFFFF;
  return [&, c, mode, rop, mask](int px, int py) {
    uint32_t old = before.Get(px, py);
    int dx = px - c.x, dy = py - c.y;
    if (dx < 0 || dy < 0 || dx >= c.w || dy >= c.h) return old;
    int x0 = dx * c.sw / c.w, x1 = std::max(x0 + 1, (dx + 1) * c.sw / c.w);
    int y0 = dy * c.sh / c.h, y1 = std::max(y0 + 1, (dy + 1) * c.sh / c.h);
    x0 += c.sx, x1 += c.sx, y0 += c.sy, y1 += c.sy;
    if (x0 < 0 || y0 < 0 || x1 > source.width() || y1 > source.height()) return old;
    uint32_t v = source.Get(x0, y0);
    for (int sy = y0; sy < y1; ++sy) {
      for (int sx = x0; sx < x1; ++sx) {
        if (mode == BLACKONWHITE) v &= source.Get(sx, sy);
        if (mode == WHITEONBLACK) v |= source.Get(sx, sy);
      }
    }
    return ApplyRop(rop, old, v, mask);
  };
}

uint32_t Noise(int depth, int x, int y) {
  uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995;
  return depth == 8 ? (h >> 7) & 0xFF : (h >> 5) & 0xFFFFFF;
}

class StretchTest : public ::testing::TestWithParam<int> {};

TEST_P(StretchTest, HalvingAndsEachPairAndThenInverts) {
  const int depth = GetParam();
  ScreenSession session(2, 1, depth);
  MemoryDC mem(4, 2);
  const uint32_t rows8[2][4] = {{0xF0, 0x3C, 0xFF, 0x0F}, {0xFC, 0xF3, 0x81, 0xFF}};
  const uint32_t rows24[2][4] = {{0xF0F0F0, 0x3C3C3C, 0xFFFFFF, 0x0F0F0F},
                                 {0xFCFCFC, 0xF3F3F3, 0x818181, 0xFFFFFF}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) mem.surface().Set(x, y, depth == 8 ? rows8[y][x] : rows24[y][x]);
  ScreenDC screen;
  EXPECT_EQ(GetStretchBltMode(screen), BLACKONWHITE);
  ASSERT_TRUE(StretchBlt(screen, 0, 0, 2, 1, mem.dc, 0, 0, 4, 2, SRCCOPY));
  EXPECT_EQ(ScreenSurface().Get(0, 0), depth == 8 ? 0x30u : 0x303030u);
  EXPECT_EQ(ScreenSurface().Get(1, 0), depth == 8 ? 0x01u : 0x010101u);
  // The inverse of the combined pixel, not the combination of inverses.
  ASSERT_TRUE(StretchBlt(screen, 0, 0, 2, 1, mem.dc, 0, 0, 4, 2, NOTSRCCOPY));
  EXPECT_EQ(ScreenSurface().Get(0, 0), depth == 8 ? 0xCFu : 0xCFCFCFu);
  EXPECT_EQ(ScreenSurface().Get(1, 0), depth == 8 ? 0xFEu : 0xFEFEFEu);
}

TEST_P(StretchTest, OddRatiosSplitTheSourceByFloor) {
  const int depth = GetParam();
  ScreenSession session(5, 1, depth);
  MemoryDC mem(5, 1);
  const uint32_t row[5] = {0x0E, 0x0B, 0x77, 0x3F, 0xFE};
  for (int x = 0; x < 5; ++x) mem.surface().Set(x, 0, row[x]);
  ScreenDC screen;
  // 5 -> 2: pixels 0-1 and 2-4.
  ASSERT_TRUE(StretchBlt(screen, 0, 0, 2, 1, mem.dc, 0, 0, 5, 1, SRCCOPY));
  EXPECT_EQ(ScreenSurface().Get(0, 0), 0x0Eu & 0x0B);
  EXPECT_EQ(ScreenSurface().Get(1, 0), 0x77u & 0x3F & 0xFE);
  // 2 -> 5: pixel d repeats source pixel floor(2d/5): 0, 0, 0, 1, 1.
  ASSERT_TRUE(StretchBlt(screen, 0, 0, 5, 1, mem.dc, 0, 0, 2, 1, SRCCOPY));
  EXPECT_TRUE(SurfaceIs(ScreenSurface(), [&](int x, int) { return row[x < 3 ? 0 : 1]; }));
}

TEST_P(StretchTest, EveryRatioModeAndOperationMatchesTheRule) {
  const int depth = GetParam();
  const Stretch sizes[] = {
      {0, 0, 2, 2, 0, 0, 4, 4},   {1, 0, 3, 2, 0, 1, 6, 4},  {0, 1, 2, 2, 1, 0, 5, 3},
      {0, 0, 2, 2, 0, 0, 3, 5},   {2, 1, 3, 2, 0, 0, 7, 7},  {0, 0, 5, 3, 1, 1, 2, 2},
      {0, 0, 7, 5, 0, 0, 3, 2},   {1, 0, 2, 6, 2, 2, 4, 3},  {0, 0, 5, 2, 0, 0, 5, 5},
      {-1, -1, 4, 3, 0, 0, 8, 6}, {0, 0, 3, 3, -2, 1, 6, 6}, {0, 0, 2, 2, 5, 5, 4, 4},
  };
  const int16_t modes[] = {BLACKONWHITE, WHITEONBLACK, COLORONCOLOR};
  const DWORD rops[] = {SRCCOPY, NOTSRCCOPY, SRCAND, SRCPAINT};
  for (const Stretch& c : sizes) {
    for (int16_t mode : modes) {
      for (DWORD rop : rops) {
        SCOPED_TRACE(::testing::Message() << c.sw << "x" << c.sh << " at " << c.sx << "," << c.sy
                                          << " -> " << c.w << "x" << c.h << " at " << c.x << ","
                                          << c.y << " mode " << mode << " rop " << std::hex << rop);
        ScreenSession session(8, 7, depth);
        MemoryDC mem(8, 8);
        Paint(mem.surface(), [&](int x, int y) { return Noise(depth, x, y); });
        Paint(ScreenSurface(), [&](int x, int y) { return Noise(depth, x + 50, y); });
        w16::Surface before = Snapshot(ScreenSurface());
        ScreenDC screen;
        SetStretchBltMode(screen, mode);
        EXPECT_TRUE(StretchBlt(screen, c.x, c.y, c.w, c.h, mem.dc, c.sx, c.sy, c.sw, c.sh, rop));
        EXPECT_TRUE(SurfaceIs(ScreenSurface(), Expect(before, mem.surface(), c, mode, rop)));
      }
    }
  }
}

TEST_P(StretchTest, ShrinkingTheScreenOntoItselfReadsTheOldPixels) {
  const int depth = GetParam();
  const Stretch cases[] = {{1, 1, 4, 3, 0, 0, 8, 6},
                           {0, 0, 5, 3, 0, 0, 10, 6},
                           {4, 2, 5, 4, 2, 1, 8, 7},
                           {0, 0, 10, 8, 3, 3, 4, 4}};
  for (const Stretch& c : cases) {
    SCOPED_TRACE(::testing::Message() << "to " << c.x << "," << c.y << " " << c.w << "x" << c.h);
    ScreenSession session(10, 8, depth);
    Paint(ScreenSurface(), [&](int x, int y) { return Noise(depth, x, y); });
    w16::Surface before = Snapshot(ScreenSurface());
    ScreenDC screen;
    EXPECT_TRUE(StretchBlt(screen, c.x, c.y, c.w, c.h, screen, c.sx, c.sy, c.sw, c.sh, NOTSRCCOPY));
    EXPECT_TRUE(SurfaceIs(ScreenSurface(), Expect(before, before, c, BLACKONWHITE, NOTSRCCOPY)));
  }
}

// A stretch repeated from the same source, with the operation, position or
// mode changed in between, equals a fresh one: what is kept is the combined
// pixels before the operation, an inverted copy of them included, and a copy
// partly off the screen takes the right part of them.
TEST_P(StretchTest, RepeatedStretchEqualsAFreshOne) {
  const int depth = GetParam();
  struct Repeat {
    Stretch first, again;
    DWORD firstRop, againRop;
    int16_t againMode;
  };
  const Repeat cases[] = {
      {{0, 0, 6, 4, 0, 0, 12, 8}, {6, 4, 6, 4, 0, 0, 12, 8}, SRCCOPY, NOTSRCCOPY, BLACKONWHITE},
      {{0, 0, 6, 4, 0, 0, 12, 8}, {6, 0, 6, 4, 0, 0, 12, 8}, NOTSRCCOPY, SRCCOPY, BLACKONWHITE},
      {{0, 0, 12, 4, 0, 0, 12, 8}, {0, 4, 12, 4, 0, 0, 12, 8}, SRCCOPY, NOTSRCCOPY, BLACKONWHITE},
      {{0, 0, 6, 8, 0, 0, 12, 8}, {6, 0, 6, 8, 0, 0, 12, 8}, SRCCOPY, SRCAND, BLACKONWHITE},
      {{1, 1, 5, 3, 0, 0, 11, 7}, {8, 5, 5, 3, 0, 0, 11, 7}, SRCCOPY, SRCPAINT, BLACKONWHITE},
      // The source starts off the bitmap, then the copy runs off the screen's corner.
      {{0, 0, 6, 4, -2, -2, 12, 8},
       {-3, -2, 6, 4, -2, -2, 12, 8},
       SRCCOPY,
       NOTSRCCOPY,
       BLACKONWHITE},
      // Another mode combines other pixels.
      {{0, 0, 6, 4, 0, 0, 12, 8}, {6, 4, 6, 4, 0, 0, 12, 8}, SRCCOPY, NOTSRCCOPY, WHITEONBLACK},
      {{0, 0, 6, 4, 0, 0, 12, 8}, {6, 4, 6, 4, 0, 0, 12, 8}, SRCCOPY, SRCCOPY, COLORONCOLOR},
      // Another source rectangle or size is another stretch.
      {{0, 0, 6, 4, 0, 0, 12, 8}, {6, 4, 6, 4, 1, 0, 12, 8}, SRCCOPY, SRCCOPY, BLACKONWHITE},
      {{0, 0, 6, 4, 0, 0, 12, 8}, {6, 4, 4, 4, 0, 0, 12, 8}, SRCCOPY, SRCCOPY, BLACKONWHITE},
  };
  for (const Repeat& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "again at " << c.again.x << "," << c.again.y << " " << c.again.w << "x"
                 << c.again.h << " rop " << std::hex << c.againRop << " mode " << c.againMode);
    ScreenSession session(12, 8, depth);
    MemoryDC mem(12, 8);
    Paint(mem.surface(), [&](int x, int y) { return Noise(depth, x, y); });
    Paint(ScreenSurface(), [&](int x, int y) { return Noise(depth, x + 50, y); });
    ScreenDC screen;
    w16::Surface before = Snapshot(ScreenSurface());
    const Stretch& f = c.first;
    ASSERT_TRUE(StretchBlt(screen, f.x, f.y, f.w, f.h, mem.dc, f.sx, f.sy, f.sw, f.sh, c.firstRop));
    EXPECT_TRUE(
        SurfaceIs(ScreenSurface(), Expect(before, mem.surface(), f, BLACKONWHITE, c.firstRop)));
    w16::Surface between = Snapshot(ScreenSurface());
    SetStretchBltMode(screen, c.againMode);
    const Stretch& a = c.again;
    ASSERT_TRUE(StretchBlt(screen, a.x, a.y, a.w, a.h, mem.dc, a.sx, a.sy, a.sw, a.sh, c.againRop));
    EXPECT_TRUE(
        SurfaceIs(ScreenSurface(), Expect(between, mem.surface(), a, c.againMode, c.againRop)));
  }
}

// Every way of changing the source between two equal stretches: the second
// shows the source as it is now, never the kept result of the first.
TEST_P(StretchTest, SecondStretchSeesTheSourceWrittenInBetween) {
  const int depth = GetParam();
  const Stretch half{0, 0, 4, 3, 0, 0, 8, 6};
  const std::function<void(MemoryDC&, HDC)> writes[] = {
      [&](MemoryDC& mem, HDC) { mem.surface().Set(3, 2, Noise(depth, 99, 99)); },
      [&](MemoryDC& mem, HDC) { PatBlt(mem.dc, 2, 0, 1, 6, DSTINVERT); },
      [&](MemoryDC& mem, HDC) { SetPixel(mem.dc, 7, 5, RGB(255, 255, 255)); },
      [&](MemoryDC& mem, HDC screen) { BitBlt(mem.dc, 0, 0, 8, 6, screen, 4, 2, SRCCOPY); },
      // A shrink of the bitmap onto itself changes what it is keyed on.
      [&](MemoryDC& mem, HDC) { StretchBlt(mem.dc, 4, 3, 4, 3, mem.dc, 0, 0, 8, 6, NOTSRCCOPY); },
      // Another bitmap of the same size in the same context.
      [&](MemoryDC& mem, HDC screen) {
        HBITMAP other = CreateCompatibleBitmap(screen, 8, 6);
        DeleteObject(SelectObject(mem.dc, other));
        mem.bitmap = other;
        PatBlt(mem.dc, 0, 0, 8, 6, WHITENESS);
      },
  };
  int index = 0;
  for (const auto& write : writes) {
    SCOPED_TRACE(::testing::Message() << "write " << index++);
    ScreenSession session(12, 8, depth);
    MemoryDC mem(8, 6);
    Paint(mem.surface(), [&](int x, int y) { return Noise(depth, x, y); });
    Paint(ScreenSurface(), [&](int x, int y) { return Noise(depth, x + 50, y); });
    ScreenDC screen;
    ASSERT_TRUE(StretchBlt(screen, half.x, half.y, half.w, half.h, mem.dc, 0, 0, 8, 6, SRCCOPY));
    write(mem, screen);
    w16::Surface between = Snapshot(ScreenSurface());
    ASSERT_TRUE(StretchBlt(screen, half.x, half.y, half.w, half.h, mem.dc, 0, 0, 8, 6, SRCCOPY));
    EXPECT_TRUE(
        SurfaceIs(ScreenSurface(), Expect(between, mem.surface(), half, BLACKONWHITE, SRCCOPY)));
  }
}

// The screen as the source: a drawing on it between two equal shrinks into
// a bitmap shows in the second.
TEST_P(StretchTest, ScreenWrittenBetweenShrinksIsShrunkAfresh) {
  const int depth = GetParam();
  ScreenSession session(8, 6, depth);
  Paint(ScreenSurface(), [&](int x, int y) { return Noise(depth, x, y); });
  MemoryDC mem(4, 3);
  ScreenDC screen;
  const Stretch half{0, 0, 4, 3, 0, 0, 8, 6};
  ASSERT_TRUE(StretchBlt(mem.dc, 0, 0, 4, 3, screen, 0, 0, 8, 6, SRCCOPY));
  PatBlt(screen, 0, 0, 8, 1, BLACKNESS);
  w16::Surface between = Snapshot(mem.surface());
  ASSERT_TRUE(StretchBlt(mem.dc, 0, 0, 4, 3, screen, 0, 0, 8, 6, SRCCOPY));
  EXPECT_TRUE(
      SurfaceIs(mem.surface(), Expect(between, ScreenSurface(), half, BLACKONWHITE, SRCCOPY)));
  EXPECT_EQ(mem.surface().Get(2, 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Depths, StretchTest, ::testing::Values(8, 24));

// The second of two equal stretches comes from the kept result: pixels
// slipped into the bitmap behind its stamp's back (no drawing call does
// this) do not show. Its lay-down is still marked on the screen.
TEST(Stretch, SameStretchAgainIsLaidDownFromTheKeptResult) {
  ScreenSession session(8, 6, 8);
  MemoryDC mem(8, 6);
  Paint(mem.surface(), [](int x, int y) { return uint32_t(0x80 | (x + 8 * y)); });
  ScreenDC screen;
  ASSERT_TRUE(StretchBlt(screen, 0, 0, 4, 3, mem.dc, 0, 0, 8, 6, SRCCOPY));
  const w16::Surface& unstamped = mem.surface();
  const_cast<uint8_t*>(unstamped.bytes())[0] = 0;
  w16::TheScreen().ClearDirty();
  ASSERT_TRUE(StretchBlt(screen, 4, 3, 4, 3, mem.dc, 0, 0, 8, 6, NOTSRCCOPY));
  EXPECT_EQ(ScreenSurface().Get(4, 3), ~(0x80u & 0x81 & 0x88 & 0x89) & 0xFF);
  EXPECT_EQ(w16::TheScreen().dirty(), (w16::DirtyRect{4, 3, 8, 6}));
}

// What is kept stays within one screen's worth of pixels: a larger result is
// not kept, and a buffer kept for a larger screen goes on the next stretch.
TEST(Stretch, KeptResultIsBoundedByTheScreen) {
  {
    ScreenSession session(64, 48, 24);
    MemoryDC mem(64, 48);
    ScreenDC screen;
    ASSERT_TRUE(StretchBlt(screen, 0, 0, 32, 24, mem.dc, 0, 0, 64, 48, SRCCOPY));
    EXPECT_EQ(w16::gdi::LastStretch().capacity(), 32u * 24 * 4);
  }
  ScreenSession session(8, 6, 24);
  MemoryDC small(4, 3), large(20, 20);
  Paint(small.surface(), [](int x, int y) { return uint32_t(x + 4 * y); });
  ASSERT_TRUE(StretchBlt(large.dc, 0, 0, 5, 5, small.dc, 0, 0, 4, 3, SRCCOPY));
  EXPECT_EQ(w16::gdi::LastStretch().capacity(), 5u * 5 * 4);
  ASSERT_TRUE(StretchBlt(large.dc, 0, 0, 20, 20, small.dc, 0, 0, 4, 3, SRCCOPY));
  EXPECT_EQ(w16::gdi::LastStretch().capacity(), 0u);
  EXPECT_EQ(large.surface().Get(19, 19), 3u + 4 * 2);
}

TEST(Stretch, MirroredAndEmptyCopiesDrawNothing) {
  ScreenSession session(4, 4, 8);
  MemoryDC mem(4, 4);
  Paint(mem.surface(), [](int, int) { return 9u; });
  ScreenDC screen;
  EXPECT_FALSE(StretchBlt(screen, 3, 0, -2, 2, mem.dc, 0, 0, 4, 4, SRCCOPY));
  EXPECT_FALSE(StretchBlt(screen, 0, 0, 2, 2, mem.dc, 3, 3, -4, -4, SRCCOPY));
  EXPECT_FALSE(StretchBlt(screen, 0, 0, 2, 2, mem.dc, 0, 0, 0, 4, SRCCOPY));
  EXPECT_TRUE(StretchBlt(screen, 0, 0, 0, 2, mem.dc, 0, 0, 4, 4, SRCCOPY));
  EXPECT_FALSE(StretchBlt(screen, 0, 0, 2, 2, 0, 0, 0, 4, 4, SRCCOPY));
  EXPECT_TRUE(SurfaceIs(ScreenSurface(), [](int, int) { return 0u; }));
}

TEST(Stretch, ModeIsKeptPerContext) {
  ScreenSession session(4, 4, 8);
  MemoryDC mem(2, 2);
  ScreenDC screen;
  EXPECT_EQ(SetStretchBltMode(mem.dc, COLORONCOLOR), BLACKONWHITE);
  EXPECT_EQ(GetStretchBltMode(mem.dc), COLORONCOLOR);
  EXPECT_EQ(GetStretchBltMode(screen), BLACKONWHITE);
  EXPECT_EQ(SetStretchBltMode(mem.dc, 0), 0);
  EXPECT_EQ(GetStretchBltMode(mem.dc), COLORONCOLOR);
}

}  // namespace
