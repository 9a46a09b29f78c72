// Stretch copies: which source pixels each destination pixel combines, the
// three stretch modes, the shrink-then-raster-operation order, clipping and
// copies within one surface.
#include <algorithm>
#include <functional>

#include "gdi_test_support.h"

using namespace gditest;

namespace {

// The destination rectangle, then the source rectangle, in the order StretchBlt takes them. The
// tables below fill it by position, so the fields must not be reordered.
struct Stretch {
  int x, y, w, h, sx, sy, sw, sh;
};

// `v` is the source pixel after combining. Inverting goes through `mask` to stay within the depth:
// 0x30 becomes 0xCF at 8 bits, where a plain ~ would set the upper bits as well.
uint32_t ApplyRop(DWORD rop, uint32_t dest, uint32_t v, uint32_t mask) {
  switch (rop) {
    case NOTSRCCOPY: return v ^ mask;
    case SRCAND: return dest & v;
    case SRCPAINT: return dest | v;
    default: return v;
  }
}

// Destination pixel d of an axis takes source pixels d*s/n .. (d+1)*s/n - 1,
// at least one; all of them must lie on the source surface.
std::function<uint32_t(int, int)> Expect(const w16::Surface& before, const w16::Surface& source,
                                         Stretch c, int16_t mode, DWORD rop) {
  uint32_t mask = before.depth() == 8 ? 0xFF : 0xFFFFFF;
  // Both surfaces are held by reference, so they must outlive the returned function and stay
  // unchanged until it has been used. The rest is copied, because the parameters and `mask` are
  // gone once Expect returns.
  return [&, c, mode, rop, mask](int px, int py) {
    uint32_t old = before.Get(px, py);
    int dx = px - c.x, dy = py - c.y;
    if (dx < 0 || dy < 0 || dx >= c.w || dy >= c.h) return old;
    // The check above keeps dx and dy non-negative, so integer division is a floor. Shrinking 5 to
    // 2 gives [0,2) and [2,5). Enlarging 2 to 5 gives pixel 3 the range 6/5 = 1 to 8/5 = 1, which
    // is empty, and the max widens it to [1,2).
    int x0 = dx * c.sw / c.w, x1 = std::max(x0 + 1, (dx + 1) * c.sw / c.w);
    int y0 = dy * c.sh / c.h, y1 = std::max(y0 + 1, (dy + 1) * c.sh / c.h);
    // The origin is added after dividing; a negative one inside the division would round toward
    // zero and shift the ranges.
    x0 += c.sx, x1 += c.sx, y0 += c.sy, y1 += c.sy;
    // A range partly off the source leaves the pixel alone. For 4 pixels from 5 shrunk to 2 on an
    // 8 wide bitmap, the second range is [7,9): column 7 exists, yet nothing is drawn.
    if (x0 < 0 || y0 < 0 || x1 > source.width() || y1 > source.height()) return old;
    // The first pixel seeds the result and is combined again in the loop, which changes nothing
    // under AND or OR. COLORONCOLOR matches neither test and so keeps just this pixel.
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

// A fixed hash of the position, so failures repeat exactly. Unsigned arithmetic makes the overflow
// well defined.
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
  // The left block gives 0xF0 & 0x3C & 0xFC & 0xF3 = 0x30, the right one 0x01. The 24 bit rows
  // repeat the same byte in each channel, so they expect the same values three times over.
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
  // Inverting first would give 0x0F & 0xC3 & 0x03 & 0x0C = 0, so 0xCF tells the two orders apart.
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
  // This stretch covers the whole screen, so nothing of the previous one is left to disturb the
  // comparison.
  EXPECT_TRUE(SurfaceIs(ScreenSurface(), [&](int x, int) { return row[x < 3 ? 0 : 1]; }));
}

TEST_P(StretchTest, EveryRatioModeAndOperationMatchesTheRule) {
  const int depth = GetParam();
  // Beside plain shrinks and enlargements, {1, 0, 2, 6, 2, 2, 4, 3} shrinks across and grows down.
  // The last three run off an edge: the destination at the screen's top left, the source left of
  // the bitmap, and the source past its far corner.
  const Stretch sizes[] = {
      {0, 0, 2, 2, 0, 0, 4, 4}, {1, 0, 3, 2, 0, 1, 6, 4}, {0, 1, 2, 2, 1, 0, 5, 3},
      {0, 0, 2, 2, 0, 0, 3, 5}, {2, 1, 3, 2, 0, 0, 7, 7}, {0, 0, 5, 3, 1, 1, 2, 2},
      {0, 0, 7, 5, 0, 0, 3, 2}, {1, 0, 2, 6, 2, 2, 4, 3}, {0, 0, 5, 2, 0, 0, 5, 5},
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
        // Shifted by 50 columns, so the old screen differs from the source, and a pixel wrongly
        // kept or wrongly drawn shows up.
        Paint(ScreenSurface(), [&](int x, int y) { return Noise(depth, x + 50, y); });
        // Taken before drawing, since SRCAND, SRCPAINT and the untouched pixels all depend on the
        // old screen.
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
  // The last case enlarges 4x4 over its own source. There both (5,5) and (6,5) read source pixel
  // (5,5); working in place, the second would read it already inverted and turn it back.
  const Stretch cases[] = {{1, 1, 4, 3, 0, 0, 8, 6}, {0, 0, 5, 3, 0, 0, 10, 6},
                           {4, 2, 5, 4, 2, 1, 8, 7}, {0, 0, 10, 8, 3, 3, 4, 4}};
  for (const Stretch& c : cases) {
    SCOPED_TRACE(::testing::Message() << "to " << c.x << "," << c.y << " " << c.w << "x" << c.h);
    ScreenSession session(10, 8, depth);
    Paint(ScreenSurface(), [&](int x, int y) { return Noise(depth, x, y); });
    w16::Surface before = Snapshot(ScreenSurface());
    ScreenDC screen;
    EXPECT_TRUE(StretchBlt(screen, c.x, c.y, c.w, c.h, screen, c.sx, c.sy, c.sw, c.sh, NOTSRCCOPY));
    // The snapshot serves as both old destination and source, since the screen has been
    // overwritten by now.
    EXPECT_TRUE(SurfaceIs(ScreenSurface(), Expect(before, before, c, BLACKONWHITE, NOTSRCCOPY)));
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, StretchTest, ::testing::Values(8, 24));

TEST(Stretch, MirroredAndEmptyCopiesDrawNothing) {
  ScreenSession session(4, 4, 8);
  MemoryDC mem(4, 4);
  // Any value but 0 will do: the screen is expected to stay 0, so a single copied pixel would
  // show.
  Paint(mem.surface(), [](int, int) { return 9u; });
  ScreenDC screen;
  EXPECT_FALSE(StretchBlt(screen, 3, 0, -2, 2, mem.dc, 0, 0, 4, 4, SRCCOPY));
  EXPECT_FALSE(StretchBlt(screen, 0, 0, 2, 2, mem.dc, 3, 3, -4, -4, SRCCOPY));
  EXPECT_FALSE(StretchBlt(screen, 0, 0, 2, 2, mem.dc, 0, 0, 0, 4, SRCCOPY));
  // An empty destination counts as success with nothing to do, unlike the empty source above,
  // which is refused.
  EXPECT_TRUE(StretchBlt(screen, 0, 0, 0, 2, mem.dc, 0, 0, 4, 4, SRCCOPY));
  EXPECT_FALSE(StretchBlt(screen, 0, 0, 2, 2, 0, 0, 0, 4, 4, SRCCOPY));
  EXPECT_TRUE(SurfaceIs(ScreenSurface(), [](int, int) { return 0u; }));
}

TEST(Stretch, ModeIsKeptPerContext) {
  ScreenSession session(4, 4, 8);
  MemoryDC mem(2, 2);
  ScreenDC screen;
  // Setting returns the previous mode, so this has to be the context's first change to see the
  // default.
  EXPECT_EQ(SetStretchBltMode(mem.dc, COLORONCOLOR), BLACKONWHITE);
  EXPECT_EQ(GetStretchBltMode(mem.dc), COLORONCOLOR);
  EXPECT_EQ(GetStretchBltMode(screen), BLACKONWHITE);
  // 0 is no valid mode: the call reports failure with 0 and leaves the earlier setting in force.
  EXPECT_EQ(SetStretchBltMode(mem.dc, 0), 0);
  EXPECT_EQ(GetStretchBltMode(mem.dc), COLORONCOLOR);
}

}  // namespace
