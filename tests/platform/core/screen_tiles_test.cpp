// The screen's tile record: which tiles changed, and where free palette
// slots may be, as the drawing calls leave it and as a palette move then
// plans to present it.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "core/screen.h"
#include "display/frame/convert.h"
#include "display/frame/present_plan.h"
#include "support/gdi_test_support.h"
#include "w16/w16.h"

namespace {

using gditest::ScreenDC;
using gditest::ScreenSession;
using Tiles = std::set<std::pair<int, int>>;  // (tx, ty)

Tiles Marked(const w16::TileRecord& t, const uint64_t* (w16::TileRecord::*row)(int) const) {
  Tiles marked;
  for (int ty = 0; ty < t.tilesY(); ++ty) {
    const uint64_t* bits = (t.*row)(ty);
    for (int tx = 0; tx < t.tilesX(); ++tx) {
      if (bits[tx / 64] >> (tx % 64) & 1) marked.insert({tx, ty});
    }
  }
  return marked;
}

// The pixels listed as set one by one with a free slot, as (x, y).
std::set<std::pair<int, int>> ListedPixels(const w16::TileRecord& t) {
  std::set<std::pair<int, int>> listed;
  for (int y = 0; y < t.height(); ++y) {
    for (int x = 0; x < t.width(); ++x) {
      if (t.listedPixelRow(y)[x / 64] >> (x % 64) & 1) listed.insert({x, y});
    }
  }
  return listed;
}

Tiles TilesOf(const w16::TileRecord& t, const std::vector<POINT>& points) {
  Tiles tiles;
  for (const POINT& p : points) tiles.insert({p.x >> t.tileShiftX(), p.y >> t.tileShiftY()});
  return tiles;
}

w16::SlotSet Slots(std::initializer_list<unsigned> slots) {
  w16::SlotSet s{};
  for (unsigned slot : slots) s[slot >> 6] |= uint64_t{1} << (slot & 63);
  return s;
}

// What a palette move of these slots would convert and send right now, as
// the display plans it: the listed pixels are recoloured first.
w16::x11::PresentPlan PlanMove(const w16::Screen& screen, const w16::SlotSet& moved) {
  w16::x11::PresentPlan plan;
  std::vector<uint32_t> image(size_t(screen.width()) * screen.height());
  std::vector<uint32_t> lut(256, 0);
  std::vector<uint64_t> recoloured;
  w16::x11::ConvertListedPixels(screen.surface(), screen.tiles(), moved, screen.width(),
                                screen.height(), lut.data(), image.data(), screen.width(), 1,
                                &recoloured);
  w16::x11::PlanPresent(screen.tiles(), &moved, screen.width(), screen.height(), &plan,
                        w16::x11::ImageState{nullptr, nullptr, false, &recoloured});
  return plan;
}

int64_t Area(const std::vector<w16::DirtyRect>& rects) {
  int64_t area = 0;
  for (const w16::DirtyRect& r : rects) area += int64_t{r.right - r.left} * (r.bottom - r.top);
  return area;
}

bool Covers(const std::vector<w16::DirtyRect>& rects, int x, int y) {
  for (const w16::DirtyRect& r : rects) {
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  }
  return false;
}

// A realized palette of reserved entries on the screen: PALETTEINDEX(i)
// then draws with free slot 10 + i.
struct ReservedPalette {
  explicit ReservedPalette(HDC dc) {
    std::vector<uint8_t> memory(sizeof(LOGPALETTE) + 16 * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(memory.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 16;
    for (int i = 0; i < 16; ++i) {
      lp->palPalEntry[i] = PALETTEENTRY{static_cast<BYTE>(100 + i), 50, 0, PC_RESERVED};
    }
    palette = CreatePalette(lp);
    SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
  }
  HPALETTE palette = 0;
};

TEST(ScreenTiles, ScatteredPixelsMarkOnlyTheirTiles) {
  ScreenSession session(200, 120, 8);
  ScreenDC dc;
  w16::Screen& screen = w16::TheScreen();
  screen.ClearDirty();
  EXPECT_FALSE(screen.tiles().anyDirty());
  std::vector<POINT> points = {{0, 0}, {17, 3}, {199, 119}, {100, 60}, {101, 60}};
  for (const POINT& p : points) SetPixel(dc, p.x, p.y, RGB(255, 0, 0));
  const w16::TileRecord& t = screen.tiles();
  EXPECT_EQ(Marked(t, &w16::TileRecord::dirtyRow), TilesOf(t, points));
  // Logged one by one, so no tile needs converting whole.
  EXPECT_TRUE(Marked(t, &w16::TileRecord::wholeRow).empty());
  ASSERT_EQ(t.loggedPixels().size(), points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(t.loggedPixels()[i], w16::PackPixel(points[i].x, points[i].y));
  }
  // A static colour leaves no palette record behind.
  EXPECT_TRUE(ListedPixels(t).empty());
  EXPECT_TRUE(Marked(t, &w16::TileRecord::bulkRow).empty());
  screen.ClearDirty();
  EXPECT_TRUE(Marked(t, &w16::TileRecord::dirtyRow).empty());
  EXPECT_TRUE(t.loggedPixels().empty());
}

TEST(ScreenTiles, PaletteMoveOnABlackScreenPresentsNothing) {
  ScreenSession session(256, 128, 8);
  ScreenDC dc;
  ReservedPalette palette(dc);
  w16::Screen& screen = w16::TheScreen();
  screen.ClearDirty();
  EXPECT_TRUE(PlanMove(screen, w16::AllFreeSlots()).empty());

  // One pixel of slot 15 (entry 5) far from the corner.
  SetPixel(dc, 200, 100, PALETTEINDEX(5));
  ASSERT_EQ(screen.surface().Get(200, 100), 15u);
  screen.ClearDirty();
  w16::x11::PresentPlan plan = PlanMove(screen, w16::AllFreeSlots());
  EXPECT_TRUE(plan.convert.empty());
  EXPECT_TRUE(plan.recolour.empty());
  ASSERT_EQ(plan.put.size(), 1u);
  EXPECT_TRUE(Covers(plan.put, 200, 100));
  EXPECT_LE(Area(plan.put), 16 * 8);  // about a tile
  // Its region holds slot 15 only: other slots moving send nothing.
  EXPECT_TRUE(PlanMove(screen, Slots({16, 100})).empty());
  EXPECT_FALSE(PlanMove(screen, Slots({15})).empty());
}

TEST(ScreenTiles, FillsDecideWhatMayAnimate) {
  struct Case {
    const char* name;
    RECT fill;
    COLORREF colour;  // a static colour or an entry of the reserved palette
    bool stillMoves;  // a palette move then still sends the pixel at 40, 20
  };
  const Case cases[] = {
      {"static fill over the tile", {32, 16, 64, 32}, RGB(0, 0, 0), false},
      {"static fill over the rest of the tile", {41, 20, 48, 22}, RGB(0, 0, 0), true},
      {"static fill over just the pixel", {40, 20, 41, 21}, RGB(0, 0, 0), false},
      {"static fill of the whole screen", {0, 0, 100, 60}, RGB(255, 255, 255), false},
      {"fill with a reserved entry", {32, 16, 64, 32}, PALETTEINDEX(3), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenSession session(100, 60, 8);
    ScreenDC dc;
    ReservedPalette palette(dc);
    w16::Screen& screen = w16::TheScreen();
    SetPixel(dc, 40, 20, PALETTEINDEX(1));
    screen.ClearDirty();
    HBRUSH brush = CreateSolidBrush(c.colour);
    FillRect(dc, &c.fill, brush);
    DeleteObject(brush);
    screen.ClearDirty();
    w16::x11::PresentPlan plan = PlanMove(screen, w16::AllFreeSlots());
    EXPECT_EQ(Covers(plan.put, 40, 20), c.stillMoves);
  }
}

TEST(ScreenTiles, FillReachingTheEdgeCoversTheEdgeTiles) {
  // 100 x 61 leaves tiles cut by the right and bottom edges.
  ScreenSession session(100, 61, 8);
  ScreenDC dc;
  ReservedPalette palette(dc);
  w16::Screen& screen = w16::TheScreen();
  SetPixel(dc, 99, 60, PALETTEINDEX(1));
  screen.MarkDirty(96, 50, 100, 61);  // a copy put anything there
  screen.ClearDirty();
  ASSERT_FALSE(PlanMove(screen, w16::AllFreeSlots()).empty());
  RECT corner{96, 60, 100, 61};
  FillRect(dc, &corner, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  RECT rest{96, 50, 100, 60};
  FillRect(dc, &rest, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  screen.ClearDirty();
  EXPECT_TRUE(PlanMove(screen, w16::AllFreeSlots()).empty());
}

TEST(ScreenTiles, InversionKeepsStaticColoursStaticAndFreeSlotsFree) {
  ScreenSession session(128, 64, 8);
  ScreenDC dc;
  ReservedPalette palette(dc);
  w16::Screen& screen = w16::TheScreen();
  screen.ClearDirty();
  PatBlt(dc, 0, 0, 64, 64, DSTINVERT);  // black becomes white: still static
  EXPECT_EQ(screen.surface().Get(10, 10), 255u);
  screen.ClearDirty();
  EXPECT_TRUE(PlanMove(screen, w16::AllFreeSlots()).empty());

  SetPixel(dc, 100, 10, PALETTEINDEX(2));  // slot 12
  PatBlt(dc, 64, 0, 64, 64, DSTINVERT);    // slot 243
  ASSERT_EQ(screen.surface().Get(100, 10), 243u);
  screen.ClearDirty();
  EXPECT_TRUE(Covers(PlanMove(screen, Slots({243})).put, 100, 10));
}

TEST(ScreenTiles, WritesNobodyDescribedMayHoldAnyFreeSlot) {
  ScreenSession session(128, 64, 8);
  w16::Screen& screen = w16::TheScreen();
  screen.MarkDirty(10, 10, 20, 12);
  screen.ClearDirty();
  w16::x11::PresentPlan plan = PlanMove(screen, Slots({200}));
  EXPECT_TRUE(Covers(plan.recolour, 10, 10));
  EXPECT_TRUE(Covers(plan.recolour, 19, 11));
  EXPECT_FALSE(Covers(plan.put, 40, 10));
}

TEST(ScreenTiles, ListHoldsEachPixelOnceUntilItLosesItsFreeSlot) {
  ScreenSession session(128, 64, 8);
  w16::Screen& screen = w16::TheScreen();
  auto plot = [&](int x, unsigned slot) {
    screen.surface().Set(x, 5, slot);
    screen.MarkPixel(x, 5, slot);
  };
  // The same hundred pixels over and over, as trails are drawn.
  for (int round = 0; round < 700; ++round) {
    for (int x = 0; x < 100; ++x) plot(x, 20 + round % 3);
    screen.ClearDirty();
  }
  std::set<std::pair<int, int>> expected;
  for (int x = 0; x < 100; ++x) expected.insert({x, 5});
  EXPECT_EQ(ListedPixels(screen.tiles()), expected);
  // Set again with a static colour, or filled over, a pixel leaves the list.
  for (int x = 0; x < 10; ++x) plot(x, 0);
  RECT rect{90, 0, 128, 64};
  ScreenDC dc;
  ReservedPalette palette(dc);
  HBRUSH brush = CreateSolidBrush(PALETTEINDEX(4));
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
  for (int x = 0; x < 100; ++x) {
    if (x < 10 || x >= 90) expected.erase({x, 5});
  }
  EXPECT_EQ(ListedPixels(screen.tiles()), expected);
  // The filled ones still move with the palette, through their tiles.
  screen.ClearDirty();
  EXPECT_TRUE(Covers(PlanMove(screen, w16::AllFreeSlots()).recolour, 95, 5));
}

TEST(ScreenTiles, RecordFollowsASurfaceReallocatedBehindTheScreensBack) {
  w16::Screen screen;
  ASSERT_TRUE(screen.Reset(64, 32, 8));
  ASSERT_TRUE(screen.surface().Allocate(100, 50, 8));
  screen.MarkAllDirty();
  EXPECT_EQ(screen.tiles().width(), 100);
  EXPECT_EQ(screen.tiles().height(), 50);
  screen.MarkPixel(99, 49, 30);
  EXPECT_EQ(screen.dirty().right, 100);
  EXPECT_EQ(screen.dirty().bottom, 50);
}

}  // namespace
