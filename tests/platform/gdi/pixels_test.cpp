// Rectangles, pattern fills, single pixels and lines, with the colours each
// depth stores for them.
#include <set>
#include <utility>

#include "support/gdi_test_support.h"

using namespace gditest;

namespace {

// Right and bottom are exclusive, so a rectangle with equal edges contains no pixel.
bool InRect(int x, int y, int l, int t, int r, int b) { return x >= l && x < r && y >= t && y < b; }

TEST(Fill, BrushesStoreTheirColourAtEachDepth) {
  // A stock index of -1 means that a solid brush is made from the colour beside it. The last two
  // fields are the stored pixel: a system slot at depth 8, red-green-blue at depth 24. So RGB(250,
  // 0, 0) becomes slot 249, the static red, or exactly 0xFA0000.
  const struct {
    int16_t stock;
    COLORREF solid;
    uint32_t pixel8, pixel24;
  } cases[] = {
      {WHITE_BRUSH, 0, 255, 0xFFFFFF},
      {LTGRAY_BRUSH, 0, 7, 0xC0C0C0},
      {GRAY_BRUSH, 0, 248, 0x808080},
      {DKGRAY_BRUSH, 0, 0, 0x404040},  // halfway between black and grey: the first wins
      {BLACK_BRUSH, 0, 0, 0x000000},
      {-1, RGB(250, 0, 0), 249, 0xFA0000},
      {-1, RGB(0, 120, 130), 6, 0x007882},
  };
  for (int depth : {8, 24}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message() << "depth " << depth << " stock " << c.stock);
      ScreenSession session(4, 5, depth);
      // The background differs from each expected fill value, so a missed pixel shows as well as
      // one painted outside the rectangle.
      Paint(ScreenSurface(), [](int, int) { return 0x11u; });
      ScreenDC screen;
      HBRUSH brush =
          c.stock >= 0 ? static_cast<HBRUSH>(GetStockObject(c.stock)) : CreateSolidBrush(c.solid);
      RECT r{1, 1, 3, 4};
      EXPECT_EQ(FillRect(screen, &r, brush), 1);
      uint32_t want = depth == 8 ? c.pixel8 : c.pixel24;
      EXPECT_TRUE(SurfaceIs(ScreenSurface(),
                            [&](int x, int y) { return InRect(x, y, 1, 1, 3, 4) ? want : 0x11u; }));
    }
  }
}

TEST(Fill, NothingIsPaintedForHollowBrushesAndEmptyRectangles) {
  ScreenSession session(4, 4, 8);
  // Each pixel gets its own value, 0 to 15, so that a stray fill of the surface cannot go
  // unnoticed.
  Paint(ScreenSurface(), [](int x, int y) { return uint32_t(x + 4 * y); });
  ScreenDC screen;
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  RECT all{0, 0, 4, 4}, flat{1, 2, 3, 2}, inverted{3, 3, 1, 1};
  // Painting nothing still counts as success: a hollow brush, an empty rectangle and an inverted
  // one return 1. A missing rectangle, brush or context returns 0.
  EXPECT_EQ(FillRect(screen, &all, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))), 1);
  EXPECT_EQ(FillRect(screen, &flat, black), 1);
  EXPECT_EQ(FillRect(screen, &inverted, black), 1);
  EXPECT_EQ(FillRect(screen, nullptr, black), 0);
  EXPECT_EQ(FillRect(screen, &all, 0), 0);
  EXPECT_EQ(FillRect(0, &all, black), 0);
  SelectObject(screen, GetStockObject(NULL_BRUSH));
  EXPECT_TRUE(PatBlt(screen, 0, 0, 4, 4, PATCOPY));
  // SRCCOPY needs a source, which PatBlt does not have, so the call fails even though the hollow
  // brush would have painted nothing.
  EXPECT_FALSE(PatBlt(screen, 0, 0, 4, 4, SRCCOPY));
  EXPECT_TRUE(SurfaceIs(ScreenSurface(), [](int x, int y) { return uint32_t(x + 4 * y); }));
}

// Each rectangle is paired with the part of it that lies on a 4 by 4 surface. The last one starts
// at x = 4, just past the right edge, and leaves nothing.
TEST(Fill, RectanglesAreClippedToTheSurface) {
  const struct {
    RECT r;
    int l, t, rr, b;
  } cases[] = {
      {{-2, -2, 2, 2}, 0, 0, 2, 2},
      {{3, 1, 9, 3}, 3, 1, 4, 3},
      {{-9, -9, 99, 99}, 0, 0, 4, 4},
      {{4, 0, 6, 4}, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    ScreenSession session(4, 4, 24);
    MemoryDC mem(4, 4);
    FillRect(mem.dc, &c.r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_TRUE(
        SurfaceIs(mem.surface(),
                  [&](int x, int y) { return InRect(x, y, c.l, c.t, c.rr, c.b) ? 0xFFFFFFu : 0u; }))
        << c.r.left << "," << c.r.top;
  }
}

TEST(Fill, PatBltWithNegativeExtentsReachesBack) {
  ScreenSession session(4, 4, 8);
  ScreenDC screen;
  // Negative extents run left and up from the corner, which itself stays outside: from 3 with
  // extent -2, columns and rows 1 and 2 are filled.
  EXPECT_TRUE(PatBlt(screen, 3, 3, -2, -2, WHITENESS));
  EXPECT_TRUE(SurfaceIs(ScreenSurface(),
                        [](int x, int y) { return InRect(x, y, 1, 1, 3, 3) ? 255u : 0u; }));
}

TEST(Fill, SetPixelReportsTheColourItStored) {
  // At depth 8 the returned colour is that of the slot chosen, not the one asked for: RGB(190,
  // 190, 190) is stored as slot 7 and reported as RGB(192, 192, 192).
  const struct {
    int depth;
    COLORREF asked, stored;
    uint32_t pixel;
  } cases[] = {
      {24, RGB(1, 2, 3), RGB(1, 2, 3), 0x010203},
      {8, RGB(250, 5, 5), RGB(255, 0, 0), 249},
      {8, RGB(0, 0, 0), RGB(0, 0, 0), 0},
      {8, RGB(190, 190, 190), RGB(192, 192, 192), 7},
  };
  for (const auto& c : cases) {
    ScreenSession session(3, 3, c.depth);
    ScreenDC screen;
    EXPECT_EQ(SetPixel(screen, 1, 2, c.asked), c.stored);
    EXPECT_EQ(ScreenSurface().Get(1, 2), c.pixel);
    EXPECT_EQ(GetPixel(screen, 1, 2), c.stored);
    // The surface is 3 wide, so x = 3 is the first column outside. Off-surface pixels and a null
    // context give CLR_INVALID.
    EXPECT_EQ(SetPixel(screen, 3, 0, c.asked), CLR_INVALID);
    EXPECT_EQ(SetPixel(screen, 0, -1, c.asked), CLR_INVALID);
    EXPECT_EQ(GetPixel(screen, -1, 0), CLR_INVALID);
    EXPECT_EQ(SetPixel(0, 0, 0, c.asked), CLR_INVALID);
  }
}

TEST(Fill, LinesLeaveOutTheirEndPoint) {
  using Points = std::set<std::pair<int, int>>;
  // The end point is left out in both directions, so a line and its reverse cover different
  // pixels. From (0, 0) to (4, 2) the ideal heights 0.5 and 1.5 round to 1 and 2. A line of no
  // length draws nothing, and one that starts off the surface still draws its visible part.
  const struct {
    int x0, y0, x1, y1;
    Points drawn;
  } cases[] = {
      {0, 0, 4, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
      {3, 0, 0, 0, {{3, 0}, {2, 0}, {1, 0}}},
      {1, 0, 1, 3, {{1, 0}, {1, 1}, {1, 2}}},
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
      {3, 3, 0, 0, {{3, 3}, {2, 2}, {1, 1}}},
      {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
      {2, 2, 2, 2, {}},
      {-2, 1, 2, 1, {{0, 1}, {1, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1);
    ScreenSession session(5, 4, 8);
    Paint(ScreenSurface(), [](int, int) { return 255u; });
    ScreenDC screen;
    MoveTo(screen, c.x0, c.y0);
    EXPECT_TRUE(LineTo(screen, c.x1, c.y1));  // the default pen is black
    EXPECT_TRUE(SurfaceIs(ScreenSurface(), [&](int x, int y) {
      return c.drawn.count({x, y}) ? 0u : 255u;
    }));
  }
}

TEST(Fill, PenPositionMovesEvenWhenNothingIsDrawn) {
  ScreenSession session(4, 4, 24);
  ScreenDC screen;
  // Returns the previous position, which is (0, 0) in a new context.
  EXPECT_EQ(MoveTo(screen, 3, 2), 0u);
  SelectObject(screen, GetStockObject(NULL_PEN));
  EXPECT_TRUE(LineTo(screen, 0, 2));
  // The null pen drew nothing, yet LineTo moved the position to (0, 2). It comes back packed, x in
  // the low word and y in the high one.
  EXPECT_EQ(MoveTo(screen, 1, 1), static_cast<DWORD>(MAKELONG(0, 2)));
  HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  SelectObject(screen, red);
  // Starts at (1, 1), set by the MoveTo above, and stops short of (1, 3), so rows 1 and 2 turn
  // red.
  EXPECT_TRUE(LineTo(screen, 1, 3));
  EXPECT_TRUE(SurfaceIs(
      ScreenSurface(), [](int x, int y) { return x == 1 && (y == 1 || y == 2) ? 0xFF0000u : 0u; }));
  EXPECT_FALSE(LineTo(0, 1, 1));
}

TEST(Fill, ScreenWritesMarkTheClippedRectangle) {
  ScreenSession session(6, 6, 8);
  ScreenDC screen;
  MemoryDC mem(4, 4);
  w16::TheScreen().ClearDirty();
  RECT r{-1, 2, 3, 9};
  HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  // Drawing into a memory bitmap must leave the screen's dirty rectangle empty.
  FillRect(mem.dc, &r, white);
  EXPECT_TRUE(w16::TheScreen().dirty().empty());
  FillRect(screen, &r, white);
  // The fill is clipped to columns 0 to 2 and rows 2 to 5. Adding the pixel at (5, 0) stretches
  // the single bounding rectangle to the whole 6 by 6 screen.
  SetPixel(screen, 5, 0, RGB(0, 0, 0));
  const w16::DirtyRect& d = w16::TheScreen().dirty();
  EXPECT_EQ(d.left, 0);
  EXPECT_EQ(d.top, 0);
  EXPECT_EQ(d.right, 6);
  EXPECT_EQ(d.bottom, 6);
  w16::TheScreen().ClearDirty();
  // After clearing, one pixel gives a rectangle one wide and one high: right and bottom are
  // exclusive, so (2, 3) ends at 3 and 4.
  SetPixel(screen, 2, 3, RGB(0, 0, 0));
  EXPECT_EQ(w16::TheScreen().dirty().left, 2);
  EXPECT_EQ(w16::TheScreen().dirty().right, 3);
  EXPECT_EQ(w16::TheScreen().dirty().top, 3);
  EXPECT_EQ(w16::TheScreen().dirty().bottom, 4);
}

}  // namespace
