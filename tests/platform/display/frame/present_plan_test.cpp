// Planning a frame from the screen's tile record: what is converted whole,
// what one pixel at a time, and which rectangles are sent.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/screen_tiles.h"
#include "display/frame/present_plan.h"

namespace w16 {
void PrintTo(const DirtyRect& r, std::ostream* out) {
  *out << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}
}  // namespace w16

namespace {

using w16::DirtyRect;
using w16::x11::PresentPlan;

// A 256 x 64 record of 16 x 2 tiles, nothing dirty.
w16::TileRecord Clean(int width = 256, int height = 64) {
  w16::TileRecord t;
  t.Reset(width, height, 4, 1, 6);
  t.ClearDirty();
  return t;
}

PresentPlan Plan(const w16::TileRecord& t, int width = 256, int height = 64) {
  PresentPlan plan;
  w16::x11::PlanPresent(t, nullptr, width, height, &plan);
  return plan;
}

TEST(PresentPlan, ChangedRectsAreConvertedByRowsOfTilesAndSentByBands) {
  w16::TileRecord t = Clean();
  t.MarkChanged(DirtyRect{20, 1, 40, 4});  // tiles 1-2 of rows 0-1
  PresentPlan plan = Plan(t);
  EXPECT_EQ(plan.convert, (std::vector<DirtyRect>{{16, 0, 48, 2}, {16, 2, 48, 4}}));
  EXPECT_EQ(plan.put, (std::vector<DirtyRect>{{16, 0, 48, 8}}));
  EXPECT_FALSE(plan.loggedPixels);
}

TEST(PresentPlan, SentSpansMergeAcrossShortGapsAndDownIdenticalBands) {
  struct Case {
    const char* name;
    std::vector<DirtyRect> changed;
    std::vector<DirtyRect> put;
  };
  const int gap = w16::x11::kPutGapArea / w16::x11::kPutBandHeight;
  const Case cases[] = {
      {"a short gap is sent along",
       {{0, 0, 16, 1}, {16 + gap, 0, 32 + gap, 1}},
       {{0, 0, 32 + gap, 8}}},
      {"a long gap splits",
       {{0, 0, 16, 1}, {32 + gap, 0, 48 + gap, 1}},
       {{0, 0, 16, 8}, {32 + gap, 0, 48 + gap, 8}}},
      {"the same span in the next band extends it", {{32, 0, 48, 20}}, {{32, 0, 48, 24}}},
      {"a different span below starts another",
       {{32, 0, 48, 8}, {32, 8, 64, 9}},
       {{32, 0, 48, 8}, {32, 8, 64, 16}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w16::TileRecord t = Clean();
    for (const DirtyRect& r : c.changed) t.MarkChanged(r);
    EXPECT_EQ(Plan(t).put, c.put);
  }
}

TEST(PresentPlan, LoggedPixelsConvertOneByOneButAreSentWithTheirTiles) {
  w16::TileRecord t = Clean();
  t.MarkPixel(100, 30, 0);
  t.MarkPixel(5, 3, 0);
  PresentPlan plan = Plan(t);
  EXPECT_TRUE(plan.convert.empty());
  EXPECT_TRUE(plan.loggedPixels);
  EXPECT_EQ(plan.put, (std::vector<DirtyRect>{{0, 0, 16, 8}, {96, 24, 112, 32}}));
}

TEST(PresentPlan, TooManyPixelsInAFrameConvertTheirTilesWhole) {
  w16::TileRecord t = Clean();
  for (size_t i = 0; i <= w16::TileRecord::kMaxLoggedPixels; ++i) t.MarkPixel(1, 1, 0);
  t.MarkPixel(200, 40, 0);
  PresentPlan plan = Plan(t);
  EXPECT_EQ(plan.convert, (std::vector<DirtyRect>{{0, 0, 16, 2}, {192, 40, 208, 42}}));
}

TEST(PresentPlan, OnlyTheShownPartIsPlanned) {
  w16::TileRecord t = Clean(250, 61);  // edge tiles cut by the screen
  t.MarkChanged(DirtyRect{0, 0, 250, 61});
  PresentPlan plan = Plan(t, 100, 50);
  ASSERT_FALSE(plan.convert.empty());
  for (const DirtyRect& r : plan.convert) {
    EXPECT_LE(r.right, 100);
    EXPECT_LE(r.bottom, 50);
  }
  EXPECT_EQ(plan.put, (std::vector<DirtyRect>{{0, 0, 100, 50}}));
  EXPECT_EQ(Plan(t, 250, 61).put, (std::vector<DirtyRect>{{0, 0, 250, 61}}));
}

TEST(PresentPlan, NothingChangedPlansNothing) {
  w16::TileRecord t = Clean();
  EXPECT_TRUE(Plan(t).empty());
  PresentPlan plan;
  w16::x11::PlanAll(30, 20, &plan);
  EXPECT_EQ(plan.put, (std::vector<DirtyRect>{{0, 0, 30, 20}}));
}

TEST(PresentPlan, ForcedTilesAreSentWhereverTheFrameChanged) {
  w16::TileRecord t = Clean();
  t.MarkChanged(DirtyRect{0, 0, 16, 2});
  std::vector<uint64_t> stale(size_t(t.tilesY()) * t.wordsPerRow(), 0);
  std::vector<uint64_t> forced = stale;
  forced[size_t(30) * t.wordsPerRow()] = uint64_t{1} << 3;  // tile 3 of row 30, pixels y 60-61
  PresentPlan plan;
  w16::x11::PlanPresent(t, nullptr, 256, 64, &plan, w16::x11::ImageState{&stale, &forced});
  EXPECT_EQ(plan.convert, (std::vector<DirtyRect>{{0, 0, 16, 2}, {48, 60, 64, 62}}));
  EXPECT_EQ(forced[size_t(30) * t.wordsPerRow()], 0u);
}

// The plan reads only the rows of tiles the frame changed: frame after
// frame of random writes, it must plan what a plan reading every row plans,
// and leave the same stale tiles.
TEST(PresentPlan, ReadingOnlyTheChangedRowsPlansWhatReadingAllRowsPlans) {
  std::mt19937 random(7);
  w16::TileRecord t = Clean(300, 200);
  size_t words = size_t(t.tilesY()) * t.wordsPerRow();
  std::vector<uint64_t> staleRows(words, 0), staleAll(words, 0), noneForced(words, 0);
  PresentPlan rows, all;
  for (int frame = 0; frame < 200; ++frame) {
    SCOPED_TRACE(frame);
    int writes = int(random() % 4);
    for (int i = 0; i < writes; ++i) {
      int x = int(random() % 280), y = int(random() % 180);
      int w = 1 + int(random() % 20), h = 1 + int(random() % 20);
      switch (random() % 3) {
        case 0:
          t.MarkChanged(DirtyRect{x, y, x + w, y + h});
          break;
        case 1:
          t.MarkPixel(x, y, 0);
          break;
        default:
          t.MarkMoved(DirtyRect{x, y, x + w, y + h}, x + 1, y + 1);
          break;
      }
    }
    w16::x11::PlanPresent(
        t, nullptr, 300, 200, &rows,
        w16::x11::ImageState{&staleRows, &noneForced, frame % 2 == 0, nullptr, true, false});
    w16::x11::PlanPresent(
        t, nullptr, 300, 200, &all,
        w16::x11::ImageState{&staleAll, &noneForced, frame % 2 == 0, nullptr, true, true});
    ASSERT_EQ(rows.convert, all.convert);
    ASSERT_EQ(rows.put, all.put);
    ASSERT_EQ(rows.anyPoints, all.anyPoints);
    ASSERT_EQ(rows.pointTiles, all.pointTiles);
    ASSERT_EQ(staleRows, staleAll);
    // What the display does with them: point tiles and moves leave stale tiles.
    for (size_t w = 0; w < words; ++w) {
      uint64_t shown = rows.pointTiles[w] | (frame % 2 == 0 ? t.movedRow(0)[w] : 0);
      staleRows[w] |= shown;
      staleAll[w] |= shown;
    }
    t.ClearDirty();
  }
}

// A put covers whole bands, and short gaps between runs: every tile it
// covers must hold what the screen holds, including tiles the window shows
// right but the image does not (stale ones, and ones whose pixels go as
// points).
TEST(PresentPlan, EveryTileAPutCoversIsConverted) {
  struct Case {
    const char* name;
    DirtyRect changed;
    int staleRow, staleTile;  // a stale tile, untouched this frame
    bool pointInstead;        // the untouched tile holds a point instead
  };
  const int gapTiles = w16::x11::kPutGapArea / w16::x11::kPutBandHeight / 16;
  const Case cases[] = {
      {"stale tile below in the same band", {0, 0, 16, 2}, 1, 0, false},
      {"stale tile in a short gap", {0, 0, 16, 2}, 0, gapTiles / 2 + 1, false},
      {"point tile below in the same band", {0, 0, 16, 2}, 1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w16::TileRecord t = Clean();
    t.MarkChanged(c.changed);
    t.MarkChanged(DirtyRect{(gapTiles + 1) * 16, 0, (gapTiles + 2) * 16, 2});  // gap to bridge
    std::vector<uint64_t> stale(size_t(t.tilesY()) * t.wordsPerRow(), 0);
    std::vector<uint64_t> forced = stale;
    size_t word = size_t(c.staleRow) * t.wordsPerRow();
    if (c.pointInstead) {
      t.MarkPixel(c.staleTile * 16 + 3, c.staleRow * 2, 0);
    } else {
      stale[word] |= uint64_t{1} << c.staleTile;
    }
    PresentPlan plan;
    w16::x11::PlanPresent(t, nullptr, 256, 64, &plan,
                          w16::x11::ImageState{&stale, &forced, false, nullptr, true, false});
    DirtyRect tile{c.staleTile * 16, c.staleRow * 2, c.staleTile * 16 + 16, c.staleRow * 2 + 2};
    bool sent = false, converted = false;
    for (const DirtyRect& r : plan.put) sent |= w16::Intersect(r, tile) == tile;
    for (const DirtyRect& r : plan.convert) converted |= w16::Intersect(r, tile) == tile;
    EXPECT_TRUE(sent);
    EXPECT_TRUE(converted);
    EXPECT_EQ(stale[word] >> c.staleTile & 1, 0u);
    EXPECT_EQ(plan.pointTiles[word] >> c.staleTile & 1, 0u);
  }
}

}  // namespace

// A clipped put (a palette step's) sends only its tiles: each row of tiles
// lists its own runs, bridging gaps of up to kClipGapPixels; a tile the
// image does not hold right is converted where a bridge covers it and left
// alone where only the band's put would have.
TEST(PresentPlan, AClippedPutListsItsTilesRowByRow) {
  struct Case {
    const char* name;
    std::vector<DirtyRect> changed;
    std::vector<int> points;  // x of lone pixels on row 0, drawn as points
    DirtyRect staleTile;      // a stale tile, untouched this frame
    std::vector<DirtyRect> clip;
    std::vector<DirtyRect> convert;
  };
  const int gap = w16::x11::kClipGapPixels;
  const Case cases[] = {
      {"each row of tiles is a band of its own",
       {{20, 1, 40, 4}},
       {},
       {},
       {{16, 0, 48, 2}, {16, 2, 48, 4}},
       {{16, 0, 48, 2}, {16, 2, 48, 4}}},
      {"a short gap is sent along",
       {{0, 0, 16, 1}, {16 + gap, 0, 32 + gap, 1}},
       {},
       {},
       {{0, 0, 32 + gap, 2}},
       {{0, 0, 16, 2}, {16 + gap, 0, 32 + gap, 2}}},
      {"a long gap splits",
       {{0, 0, 16, 1}, {32 + gap, 0, 48 + gap, 1}},
       {},
       {},
       {{0, 0, 16, 2}, {32 + gap, 0, 48 + gap, 2}},
       {{0, 0, 16, 2}, {32 + gap, 0, 48 + gap, 2}}},
      {"a point in a bridged gap is converted and sent",
       {{0, 0, 16, 1}, {48, 0, 64, 1}},
       {20},
       {},
       {{0, 0, 64, 2}},
       {{0, 0, 16, 2}, {48, 0, 64, 2}, {16, 0, 32, 2}}},
      {"a point beyond any bridge stays a point",
       {{0, 0, 16, 1}},
       {200},
       {},
       {{0, 0, 16, 2}},
       {{0, 0, 16, 2}}},
      {"a stale tile in a bridged gap is converted and sent",
       {{0, 0, 16, 1}, {48, 0, 64, 1}},
       {},
       {32, 0, 48, 2},
       {{0, 0, 64, 2}},
       {{0, 0, 16, 2}, {48, 0, 64, 2}, {32, 0, 48, 2}}},
      {"a stale tile below in the band is left stale",
       {{0, 0, 16, 1}},
       {},
       {0, 2, 16, 4},
       {{0, 0, 16, 2}},
       {{0, 0, 16, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w16::TileRecord t = Clean();
    for (const DirtyRect& r : c.changed) t.MarkChanged(r);
    for (int x : c.points) t.MarkPixel(x, 0, 0);
    std::vector<uint64_t> stale(size_t(t.tilesY()) * t.wordsPerRow(), 0);
    std::vector<uint64_t> forced = stale;
    size_t word = size_t(c.staleTile.top / 2) * t.wordsPerRow();
    if (!c.staleTile.empty()) stale[word] |= uint64_t{1} << (c.staleTile.left / 16);
    PresentPlan plan;
    w16::x11::PlanPresent(t, nullptr, 256, 64, &plan,
                          w16::x11::ImageState{.stale = &stale,
                                               .forced = &forced,
                                               .drawPoints = true,
                                               .anyForced = false,
                                               .clipPut = true});
    EXPECT_EQ(plan.clip, c.clip);
    EXPECT_EQ(plan.convert, c.convert);
    // The band's put still covers what the clip sends.
    for (const DirtyRect& r : plan.clip) {
      bool covered = false;
      for (const DirtyRect& p : plan.put) covered |= w16::Intersect(p, r) == r;
      EXPECT_TRUE(covered);
    }
    // A point converted for the clip is not drawn as well; one left is.
    for (int x : c.points) {
      bool sent = false;
      for (const DirtyRect& r : plan.clip) sent |= x >= r.left && x < r.right && r.top == 0;
      EXPECT_EQ(plan.pointTiles[0] >> (x / 16) & 1, sent ? 0u : 1u) << x;
    }
    if (!c.staleTile.empty()) {
      bool sent = false;
      for (const DirtyRect& r : plan.clip) sent |= w16::Intersect(r, c.staleTile) == c.staleTile;
      EXPECT_EQ(stale[word] >> (c.staleTile.left / 16) & 1, sent ? 0u : 1u);
    }
  }
}
