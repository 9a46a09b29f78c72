// Block copies: clipping on both surfaces, raster operations at both depths,
// and copies within one surface whose source and destination overlap.
#include <functional>
#include <vector>

#include "support/gdi_test_support.h"

using namespace gditest;

namespace {

using Op = std::function<uint32_t(uint32_t dest, uint32_t src, uint32_t mask)>;

// The operation for SRCCOPY: the old pixel and the mask play no part.
uint32_t Copy(uint32_t, uint32_t s, uint32_t) { return s; }

// What a block copy of (x, y, w, h) from (sx, sy) should leave at each pixel:
// the operation where both ends lie on their surfaces, the old pixel elsewhere.
std::function<uint32_t(int, int)> Expect(const w16::Surface& before, const w16::Surface& source,
                                         int x, int y, int w, int h, int sx, int sy, const Op& op) {
  // The mask has every bit of a pixel set, 8 or 24 of them, so an inversion stays within the
  // depth.
  uint32_t mask = before.depth() == 8 ? 0xFF : 0xFFFFFF;
  // Both surfaces are captured by reference and read only when a pixel is compared, so they must
  // outlive the returned function and keep their contents until then. When the screen is copied
  // onto itself, the caller therefore passes a snapshot as the source. The operation is captured
  // by value, because the argument may be a temporary made from a plain function.
  return [&, x, y, w, h, sx, sy, op, mask](int px, int py) {
    uint32_t old = before.Get(px, py);
    if (px < x || px >= x + w || py < y || py >= y + h) return old;
    // For a copy to (1, 1) from (-2, -1), pixel (3, 2) maps to source (0, 0), while pixel (2, 2)
    // maps to column -1 and keeps its old value.
    int qx = px - x + sx, qy = py - y + sy;
    if (qx < 0 || qy < 0 || qx >= source.width() || qy >= source.height()) return old;
    return op(old, source.Get(qx, qy), mask);
  };
}

// Gives each pixel a value of its own while x and y stay below 16, so a copy that is off by one
// shows. On the 8 x 6 screen the 8-bit values end at 0x57, below the bitmap's, which start at
// 0x80; a wrong pixel thus also tells which surface it came from.
uint32_t ScreenPattern(int depth, int x, int y) {
  return depth == 8 ? uint32_t(y * 16 + x) : uint32_t(0x010203 * (y * 16 + x));
}
// Distinct for bitmaps 4 pixels wide, as used here: 0x80 to 0x8F at depth 8.
uint32_t BitmapPattern(int depth, int x, int y) {
  return depth == 8 ? uint32_t(0x80 + y * 4 + x) : uint32_t(0xA00000 + 0x0101 * (y * 4 + x));
}

// A copy to (x, y) of w by h pixels from (sx, sy), in BitBlt's own order.
struct Block {
  int x, y, w, h, sx, sy;
};

// The parameter is the depth in bits per pixel.
class BitBltTest : public ::testing::TestWithParam<int> {};

TEST_P(BitBltTest, CopiesOnlyWhereBothEndsLieOnTheirSurfaces) {
  const int depth = GetParam();
  // The blocks cross each edge of the screen and of the bitmap. Two write nothing, one with its
  // source at (5, 5) past the 4 x 4 bitmap and one ending left of the screen; BitBlt still returns
  // TRUE for them.
  const Block cases[] = {
      {2, 1, 4, 4, 0, 0}, {-2, -1, 4, 4, 0, 0}, {6, 4, 4, 4, 0, 0},  {1, 1, 4, 4, -2, -1},
      {2, 2, 4, 4, 2, 3}, {0, 0, 3, 3, 5, 5},   {-9, 0, 4, 4, 0, 0}, {0, 0, 20, 20, -1, -1},
  };
  for (const Block& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "to " << c.x << "," << c.y << " from " << c.sx << "," << c.sy);
    ScreenSession session(8, 6, depth);
    MemoryDC mem(4, 4);
    Paint(ScreenSurface(), [&](int x, int y) { return ScreenPattern(depth, x, y); });
    Paint(mem.surface(), [&](int x, int y) { return BitmapPattern(depth, x, y); });
    w16::Surface before = Snapshot(ScreenSurface());
    ScreenDC screen;
    EXPECT_TRUE(BitBlt(screen, c.x, c.y, c.w, c.h, mem.dc, c.sx, c.sy, SRCCOPY));
    EXPECT_TRUE(SurfaceIs(ScreenSurface(),
                          Expect(before, mem.surface(), c.x, c.y, c.w, c.h, c.sx, c.sy, Copy)));
  }
}

TEST_P(BitBltTest, ReadsTheScreenOnlyWhereItExists) {
  const int depth = GetParam();
  // From (6, 4) only a 2 x 2 corner of the screen exists, and it lands at the bitmap's top left.
  // In the last case bitmap column 3 would need screen column -1, so nothing is written.
  const Block cases[] = {{0, 0, 4, 4, -1, -1}, {0, 0, 4, 4, 6, 4}, {1, 0, 4, 4, -3, 2}};
  for (const Block& c : cases) {
    SCOPED_TRACE(::testing::Message() << "from " << c.sx << "," << c.sy);
    ScreenSession session(8, 6, depth);
    MemoryDC mem(4, 4);
    Paint(ScreenSurface(), [&](int x, int y) { return ScreenPattern(depth, x, y); });
    Paint(mem.surface(), [&](int x, int y) { return BitmapPattern(depth, x, y); });
    w16::Surface before = Snapshot(mem.surface());
    ScreenDC screen;
    EXPECT_TRUE(BitBlt(mem.dc, c.x, c.y, c.w, c.h, screen, c.sx, c.sy, SRCCOPY));
    EXPECT_TRUE(SurfaceIs(mem.surface(),
                          Expect(before, ScreenSurface(), c.x, c.y, c.w, c.h, c.sx, c.sy, Copy)));
  }
}

TEST_P(BitBltTest, OverlappingCopyWithinTheScreenReadsTheOldPixels) {
  const int depth = GetParam();
  struct Shift {
    int dx, dy;
  };
  // Each direction needs its own order of reading and writing: moved right by 1, a row copied from
  // left to right would read pixels it has just written. The shift by (3, 2) also runs one column
  // past the right edge of the 9-pixel screen, which adds clipping to the overlap.
  const Shift shifts[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {2, 1}, {-1, -2}, {1, -1}, {3, 2}};
  const struct {
    DWORD rop;
    Op op;
  } rops[] = {
      {SRCCOPY, Copy},
      {NOTSRCCOPY, [](uint32_t, uint32_t s, uint32_t m) { return s ^ m; }},
      {SRCINVERT, [](uint32_t d, uint32_t s, uint32_t) { return d ^ s; }},
  };
  for (const auto& r : rops) {
    for (const Shift& s : shifts) {
      SCOPED_TRACE(::testing::Message()
                   << "rop " << std::hex << r.rop << std::dec << " shift " << s.dx << "," << s.dy);
      ScreenSession session(9, 7, depth);
      Paint(ScreenSurface(), [&](int x, int y) { return ScreenPattern(depth, x, y); });
      w16::Surface before = Snapshot(ScreenSurface());
      ScreenDC screen;
      EXPECT_TRUE(BitBlt(screen, 2 + s.dx, 2 + s.dy, 5, 3, screen, 2, 2, r.rop));
      // The snapshot serves as both old destination and source, since the screen itself has
      // changed by now.
      EXPECT_TRUE(
          SurfaceIs(ScreenSurface(), Expect(before, before, 2 + s.dx, 2 + s.dy, 5, 3, 2, 2, r.op)));
    }
  }
}

// At depth 8 the pixel value itself is inverted, so 0x0A becomes 0xF5. At depth 24 the result
// stays within 24 bits: 0x123456 becomes 0xEDCBA9 with a clear top byte.
TEST(BitBlt, NotSrcCopyInvertsEveryBitOfThePixel) {
  const struct {
    int depth;
    uint32_t in, out;
  } cases[] = {
      {8, 0x00, 0xFF},          {8, 0x5A, 0xA5},          {8, 0xFF, 0x00},
      {8, 0x0A, 0xF5},          {24, 0x123456, 0xEDCBA9}, {24, 0x000000, 0xFFFFFF},
      {24, 0xFFFFFF, 0x000000}, {24, 0x800001, 0x7FFFFE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "depth " << c.depth << " pixel " << std::hex << c.in);
    ScreenSession session(2, 1, c.depth);
    MemoryDC mem(1, 1);
    mem.surface().Set(0, 0, c.in);
    ScreenDC screen;
    EXPECT_TRUE(BitBlt(screen, 1, 0, 1, 1, mem.dc, 0, 0, NOTSRCCOPY));
    // The neighbour of the written pixel keeps its zero.
    EXPECT_EQ(ScreenSurface().Get(0, 0), 0u);
    EXPECT_EQ(ScreenSurface().Get(1, 0), c.out);
  }
}

TEST_P(BitBltTest, RasterOperationsCombineSourceDestinationAndBrush) {
  const int depth = GetParam();
  // A 24-bit pixel holds blue in its low byte, while a COLORREF holds it in the third, so the
  // brush colour has to be converted on the way.
  const uint32_t brushPixel = depth == 8 ? 4 : 0x000080;  // RGB(0, 0, 128)
  const struct {
    DWORD rop;
    Op op;
  } cases[] = {
      {SRCAND, [](uint32_t d, uint32_t s, uint32_t) { return d & s; }},
      {SRCPAINT, [](uint32_t d, uint32_t s, uint32_t) { return d | s; }},
      {SRCINVERT, [](uint32_t d, uint32_t s, uint32_t) { return d ^ s; }},
      {DSTINVERT, [](uint32_t d, uint32_t, uint32_t m) { return d ^ m; }},
      {BLACKNESS, [](uint32_t, uint32_t, uint32_t) { return 0u; }},
      {WHITENESS, [](uint32_t, uint32_t, uint32_t m) { return m; }},
      {PATCOPY, [&](uint32_t, uint32_t, uint32_t) { return brushPixel; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "rop " << std::hex << c.rop);
    ScreenSession session(6, 5, depth);
    MemoryDC mem(4, 4);
    uint32_t bits = depth == 8 ? 0x40 : 0x404040;
    // The extra bit makes every old pixel nonzero. At depth 8 the screen's (3, 1) holds 0x53 and
    // receives from the bitmap's (2, 1), 0x86: AND gives 0x02, OR 0xD7 and XOR 0xD5, so mixing up
    // two operations shows.
    Paint(ScreenSurface(), [&](int x, int y) { return ScreenPattern(depth, x, y) | bits; });
    Paint(mem.surface(), [&](int x, int y) { return BitmapPattern(depth, x, y); });
    w16::Surface before = Snapshot(ScreenSurface());
    ScreenDC screen;
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 128));
    // Of the operations in the table only PATCOPY uses the brush; the others must give the same
    // result with it selected.
    SelectObject(screen, brush);
    EXPECT_TRUE(BitBlt(screen, 1, 1, 4, 3, mem.dc, 0, 1, c.rop));
    EXPECT_TRUE(SurfaceIs(ScreenSurface(), Expect(before, mem.surface(), 1, 1, 4, 3, 0, 1, c.op)));
  }
}

TEST_P(BitBltTest, FreshBitmapStaysZeroWhereACopyDoesNotWrite) {
  const int depth = GetParam();
  const Block cases[] = {{0, 0, 4, 4, 0, 0}, {0, 0, 4, 4, -1, -1}, {0, 0, 4, 4, 6, 4},
                         {1, 1, 2, 2, 0, 0}, {0, 0, 4, 4, 9, 9},   {-2, 1, 8, 8, 0, 0},
                         {0, 2, 4, 1, 3, 0}};
  for (const Block& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "to " << c.x << "," << c.y << " from " << c.sx << "," << c.sy);
    ScreenSession session(8, 6, depth);
    // Setting the low bit makes every screen pixel nonzero, so a zero in the bitmap can only be a
    // pixel that the copy left alone.
    Paint(ScreenSurface(), [&](int x, int y) { return ScreenPattern(depth, x, y) | 1; });
    MemoryDC mem(4, 4);  // its pixels untouched until the copy
    ScreenDC screen;
    EXPECT_TRUE(BitBlt(mem.dc, c.x, c.y, c.w, c.h, screen, c.sx, c.sy, SRCCOPY));
    // The expected old pixels come from a separate zeroed surface, so the bitmap's own pixels are
    // not read before the copy.
    w16::Surface zero;
    zero.Allocate(4, 4, depth);
    EXPECT_TRUE(SurfaceIs(mem.surface(),
                          Expect(zero, ScreenSurface(), c.x, c.y, c.w, c.h, c.sx, c.sy, Copy)));
  }
  // A fresh bitmap copied within itself, or combined with a source, reads as zero.
  ScreenSession session(8, 6, depth);
  Paint(ScreenSurface(), [&](int x, int y) { return ScreenPattern(depth, x, y) | 1; });
  MemoryDC self(4, 4), combined(4, 4);
  ScreenDC screen;
  // Source and destination are the same untouched bitmap, so the copy has only zeros to move.
  EXPECT_TRUE(BitBlt(self.dc, 1, 1, 3, 3, self.dc, 0, 0, SRCCOPY));
  EXPECT_TRUE(SurfaceIs(self.surface(), [](int, int) { return 0u; }));
  EXPECT_TRUE(BitBlt(combined.dc, 1, 0, 2, 4, screen, 0, 0, SRCPAINT));
  w16::Surface zero;
  zero.Allocate(4, 4, depth);
  // OR onto zero leaves the source pixel, so Copy describes the expected result of SRCPAINT here.
  EXPECT_TRUE(SurfaceIs(combined.surface(), Expect(zero, ScreenSurface(), 1, 0, 2, 4, 0, 0, Copy)));
}

// Runs each TEST_P above once at depth 8 and once at depth 24.
INSTANTIATE_TEST_SUITE_P(Depths, BitBltTest, ::testing::Values(8, 24));

// Widths lie on and next to 16, 32 and 512, where a row copied in larger pieces would go wrong at
// its ends. The widest, 700 at offset 8 and then moved 2 further, ends at column 710 of 720, so no
// row is cut at the side.
TEST(BitBlt, CopiesRowsOfEveryWidthWhole) {
  // Rows of any length and alignment, between surfaces and within one.
  ScreenSession session(720, 3, 8);
  MemoryDC mem(720, 3);
  // Values run from 1 to 251, so a pixel left unwritten on the cleared screen shows as 0. Along a
  // row they repeat only after 251 pixels, which exposes a piece copied from the wrong place.
  Paint(mem.surface(), [](int x, int y) { return uint32_t((x * 7 + y * 3) % 251 + 1); });
  ScreenDC screen;
  for (int width : {1, 7, 15, 16, 17, 31, 32, 33, 150, 511, 512, 513, 700}) {
    for (int offset : {0, 1, 3, 8}) {
      SCOPED_TRACE(::testing::Message() << width << " wide at " << offset);
      Paint(ScreenSurface(), [](int, int) { return 0u; });
      w16::Surface before = Snapshot(ScreenSurface());
      EXPECT_TRUE(BitBlt(screen, static_cast<int16_t>(offset), 1, static_cast<int16_t>(width), 2,
                         mem.dc, 5, 0, SRCCOPY));
      EXPECT_TRUE(SurfaceIs(ScreenSurface(),
                            Expect(before, mem.surface(), offset, 1, width, 2, 5, 0, Copy)));
      w16::Surface moved = Snapshot(ScreenSurface());
      // Moves the rows just written up by 1 and right by 2, over themselves. Three rows are asked
      // for from row 1 of a 3-row screen, so the third has no source and the bottom row stays as
      // it was.
      EXPECT_TRUE(BitBlt(screen, static_cast<int16_t>(offset + 2), 0, static_cast<int16_t>(width),
                         3, screen, static_cast<int16_t>(offset), 1, SRCCOPY));
      EXPECT_TRUE(SurfaceIs(ScreenSurface(),
                            Expect(moved, moved, offset + 2, 0, width, 3, offset, 1, Copy)));
    }
  }
}

// A null destination, a null source for SRCCOPY, an unsupported operation and a negative width
// return FALSE. A width of 0 is no error: it returns TRUE and writes nothing.
TEST(BitBlt, RefusedCopiesChangeNothing) {
  ScreenSession session(4, 4, 8);
  MemoryDC mem(2, 2);
  Paint(mem.surface(), [](int, int) { return 7u; });
  ScreenDC screen;
  EXPECT_FALSE(BitBlt(0, 0, 0, 2, 2, mem.dc, 0, 0, SRCCOPY));
  EXPECT_FALSE(BitBlt(screen, 0, 0, 2, 2, 0, 0, 0, SRCCOPY));
  EXPECT_FALSE(BitBlt(screen, 0, 0, 2, 2, mem.dc, 0, 0, 0x00AA0029));
  EXPECT_FALSE(BitBlt(screen, 0, 0, -2, 2, mem.dc, 0, 0, SRCCOPY));
  EXPECT_TRUE(BitBlt(screen, 0, 0, 0, 2, mem.dc, 0, 0, SRCCOPY));
  // A bitmap of another depth is refused rather than misread.
  MemoryDC odd(2, 2);
  // Replaces the pixels behind the DC with 24-bit ones while the screen stays at 8.
  odd.surface().Allocate(2, 2, 24);
  EXPECT_FALSE(BitBlt(screen, 0, 0, 2, 2, odd.dc, 0, 0, SRCCOPY));
  EXPECT_FALSE(StretchBlt(screen, 0, 0, 4, 4, odd.dc, 0, 0, 2, 2, SRCCOPY));
  // The screen was not painted in this test, so a 7 from the bitmap would show here.
  EXPECT_TRUE(SurfaceIs(ScreenSurface(), [](int, int) { return 0u; }));
}

TEST(BitBlt, MarksTheScreenRectangleItWrote) {
  ScreenSession session(8, 6, 8);
  MemoryDC mem(4, 4);
  ScreenDC screen;
  // Cleared after the setup, so that only the copies below can mark anything.
  w16::TheScreen().ClearDirty();
  BitBlt(mem.dc, 0, 0, 4, 4, screen, 0, 0, SRCCOPY);
  // Reading from the screen marks nothing; only writing to it does.
  EXPECT_TRUE(w16::TheScreen().dirty().empty());
  BitBlt(screen, -2, 3, 4, 4, mem.dc, 0, 0, SRCCOPY);
  const w16::DirtyRect& d = w16::TheScreen().dirty();
  // The rectangle is the clipped one, with right and bottom exclusive: columns -2 to 1 become 0 to
  // 2, and rows 3 to 6 stop at the screen's height of 6.
  EXPECT_EQ(d.left, 0);
  EXPECT_EQ(d.top, 3);
  EXPECT_EQ(d.right, 2);
  EXPECT_EQ(d.bottom, 6);
}

}  // namespace
