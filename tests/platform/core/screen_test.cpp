// Block copies that move screen pixels are kept as moves in the screen's
// record, so a display can repeat them with what it shows; anything that
// makes that unsafe leaves an ordinary change instead.
#include <gtest/gtest.h>

#include "core/screen.h"
#include "support/gdi_test_support.h"
#include "w16/w16.h"

namespace {

using gditest::MemoryDC;
using gditest::Paint;
using gditest::ScreenDC;
using gditest::ScreenSession;

bool AnyDirtyIn(const w16::TileRecord& t, const w16::DirtyRect& r) {
  for (int ty = r.top >> t.tileShiftY(); ty <= (r.bottom - 1) >> t.tileShiftY(); ++ty) {
    for (int tx = r.left >> t.tileShiftX(); tx <= (r.right - 1) >> t.tileShiftX(); ++tx) {
      if (t.dirtyRow(ty)[tx / 64] >> (tx % 64) & 1) return true;
    }
  }
  return false;
}

struct MovesTest : ::testing::Test {
  ScreenSession session{200, 100, 8};
  ScreenDC dc;
  w16::Screen& screen = w16::TheScreen();
  void SetUp() override {
    Paint(screen.surface(), [](int x, int y) { return uint32_t((x * 3 + y * 7) & 0xFF); });
    screen.ClearDirty();
  }
};

TEST_F(MovesTest, ScreenToScreenCopyIsAMove) {
  BitBlt(dc, 50, 20, 40, 30, dc, 10, 10, SRCCOPY);
  const auto& moves = screen.tiles().moves();
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].from, (w16::DirtyRect{10, 10, 50, 40}));
  EXPECT_EQ(moves[0].toX, 50);
  EXPECT_EQ(moves[0].toY, 20);
  EXPECT_FALSE(AnyDirtyIn(screen.tiles(), w16::DirtyRect{50, 20, 90, 50}));
  // Still a change for whoever watches the screen.
  EXPECT_EQ(screen.dirty(), (w16::DirtyRect{50, 20, 90, 50}));
  // A copy reaching past the screen moves the part that lands.
  BitBlt(dc, 180, 60, 40, 30, dc, -5, 0, SRCCOPY);
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[1].from, (w16::DirtyRect{0, 0, 15, 30}));
  EXPECT_EQ(moves[1].toX, 185);
}

TEST_F(MovesTest, LiftedBlockLaidDownElsewhereIsAMove) {
  MemoryDC block(40, 30);
  BitBlt(block.dc, 0, 0, 40, 30, dc, 10, 10, SRCCOPY);
  BitBlt(dc, 11, 11, 40, 30, block.dc, 0, 0, SRCCOPY);
  ASSERT_EQ(screen.tiles().moves().size(), 1u);
  EXPECT_EQ(screen.tiles().moves()[0].from, (w16::DirtyRect{10, 10, 50, 40}));
  // Part of the block laid down is a move of the matching part.
  BitBlt(block.dc, 0, 0, 40, 30, dc, 100, 50, SRCCOPY);
  BitBlt(dc, 150, 60, 20, 10, block.dc, 5, 5, SRCCOPY);
  ASSERT_EQ(screen.tiles().moves().size(), 2u);
  EXPECT_EQ(screen.tiles().moves()[1].from, (w16::DirtyRect{105, 55, 125, 65}));
  // Drawing that leaves the block's pixels as they were keeps it a move.
  BitBlt(block.dc, 0, 0, 40, 30, dc, 10, 60, SRCCOPY);
  BitBlt(block.dc, 5, 5, 10, 10, block.dc, 5, 5, SRCCOPY);
  BitBlt(dc, 100, 0, 40, 30, block.dc, 0, 0, SRCCOPY);
  ASSERT_EQ(screen.tiles().moves().size(), 3u);
  EXPECT_EQ(screen.tiles().moves()[2].from, (w16::DirtyRect{10, 60, 50, 90}));
}

TEST_F(MovesTest, UnsafeCopiesAreOrdinaryChanges) {
  struct Case {
    const char* name;
    void (*copy)(HDC screen, HDC block);
  };
  const Case cases[] = {
      {"the block was drawn on after the lift",
       [](HDC s, HDC b) {
         BitBlt(b, 0, 0, 40, 30, s, 10, 10, SRCCOPY);
         PatBlt(b, 3, 3, 2, 2, BLACKNESS);
         BitBlt(s, 60, 10, 40, 30, b, 0, 0, SRCCOPY);
       }},
      {"the screen under the lift changed before the lay-down",
       [](HDC s, HDC b) {
         BitBlt(b, 0, 0, 40, 30, s, 10, 10, SRCCOPY);
         PatBlt(s, 12, 12, 2, 2, WHITENESS);
         BitBlt(s, 60, 10, 40, 30, b, 0, 0, SRCCOPY);
       }},
      {"the source had changes not yet shown",
       [](HDC s, HDC) {
         SetPixel(s, 20, 20, RGB(255, 255, 255));
         BitBlt(s, 60, 10, 40, 30, s, 10, 10, SRCCOPY);
       }},
      {"a raster operation other than a copy",
       [](HDC s, HDC) { BitBlt(s, 60, 10, 40, 30, s, 10, 10, NOTSRCCOPY); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryDC block(40, 30);
    screen.ClearDirty();
    c.copy(dc, block.dc);
    EXPECT_TRUE(screen.tiles().moves().empty());
    EXPECT_TRUE(AnyDirtyIn(screen.tiles(), w16::DirtyRect{60, 10, 100, 40}));
  }
}

TEST_F(MovesTest, AFrameKeepsOnlyAFewMoves) {
  for (size_t i = 0; i < w16::TileRecord::kMaxMoves + 3; ++i) {
    BitBlt(dc, 100, 50, 10, 10, dc, static_cast<int16_t>(i), 0, SRCCOPY);
  }
  EXPECT_EQ(screen.tiles().moves().size(), w16::TileRecord::kMaxMoves);
  EXPECT_TRUE(AnyDirtyIn(screen.tiles(), w16::DirtyRect{100, 50, 110, 60}));
  screen.ClearDirty();
  EXPECT_TRUE(screen.tiles().moves().empty());
}

}  // namespace
