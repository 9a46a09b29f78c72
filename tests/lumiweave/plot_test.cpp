// Where the plotting chain puts its pixels, and which bodies it plots.
#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include "lumiweave_fixture.h"

namespace lumiweave_test {
namespace {

using Pixels = std::set<std::pair<int, int>>;

// A 640 x 480 screen at depth 24 with a plain window: nothing else draws.
class PlotTest : public LumiweaveTest {
 protected:
  void SetUp() override {
    Start(640, 480, 24);
    window_ = CreatePlainWindow();
    dc_ = GetDC(window_);
    LUMIWEAVESTATE& s = LumiweaveState;
    s.screenWidth = 640;
    s.screenHeight = 480;
    s.bodyCount = 3;
    s.symmetryOrder = 4;
    s.drawColours = 6;
    s.colourPhase = 1.0;
    s.RibbonWidth = 1;
  }
  void TearDown() override { ReleaseDC(window_, dc_); }

  void Flags(int rotate, int mirror) {
    LumiweaveState.rotateCopies = static_cast<int16_t>(rotate);
    LumiweaveState.mirrorCopies = static_cast<int16_t>(mirror);
  }

  Pixels Lit() const {
    Pixels lit;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        if (Shown(x, y) != 0) lit.insert({x, y});
      }
    }
    return lit;
  }

  HDC dc_ = 0;
  static constexpr COLORREF kColour = PALETTEINDEX(1);
};

TEST_F(PlotTest, MirrorsUseWidthMinusX) {
  Flags(0, 1);
  PlotReflections(dc_, 10, 20, kColour);
  EXPECT_EQ(Lit(), (Pixels{{10, 20}, {630, 460}, {10, 460}, {630, 20}}));
}

TEST_F(PlotTest, MirrorOfTheFirstColumnFallsOffTheScreen) {
  Flags(0, 1);
  PlotReflections(dc_, 0, 0, kColour);
  EXPECT_EQ(Lit(), (Pixels{{0, 0}}));
}

TEST_F(PlotTest, QuarterCopiesOnePerQuarter) {
  Flags(0, 0);
  PlotReflections(dc_, 101, 51, kColour);
  EXPECT_EQ(Lit(), (Pixels{{101, 51}, {50, 25}, {370, 25}, {50, 265}, {370, 265}}));
}

TEST_F(PlotTest, RotatedCopiesTurnAnticlockwiseAboutTheCentre) {
  Flags(1, 0);
  PlotRotations(dc_, 520, 240, kColour);
  Pixels lit = Lit();
  for (auto p : {std::pair{520, 240}, {320, 40}, {120, 240}, {320, 440}}) {
    EXPECT_TRUE(lit.count(p)) << p.first << "," << p.second;
  }
  EXPECT_EQ(lit.size(), 4u * 5u) << "each point with its four quarter copies";
}

TEST_F(PlotTest, RibbonWidthGivesPointsPerFan) {
  const struct {
    WORD ribbonWidth;
    size_t pixels;
  } cases[] = {{0, 4}, {1, 4}, {3, 12}, {32769, 4}, {65535, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "RibbonWidth " << c.ribbonWidth);
    PatBlt(dc_, 0, 0, 640, 480, BLACKNESS);
    Flags(0, 1);
    LumiweaveState.RibbonWidth = c.ribbonWidth;
    PlotRibbonFan(dc_, 520, 200, kColour);
    Pixels lit = Lit();
    EXPECT_EQ(lit.size(), c.pixels);
    EXPECT_TRUE(lit.count({520, 200}));
    if (c.ribbonWidth == 3) {
      // 2 degrees on, a point right of the centre has moved up.
      EXPECT_TRUE(lit.count({518, 193})) << "the first fan copy";
    }
  }
}

// 180 points 2 degrees apart go round the circle once; the turns after them
// start from where the last one's doubles drifted to, so a wider fan keeps
// every pixel of the narrower one and adds pixels of its own.
TEST_F(PlotTest, FansWiderThan180PointsKeepTurning) {
  Flags(0, 1);
  LumiweaveState.RibbonWidth = 180;
  PlotRibbonFan(dc_, 520, 240, kColour);
  const Pixels once = Lit();
  for (const WORD width : {200, 400}) {
    SCOPED_TRACE(testing::Message() << "RibbonWidth " << width);
    PatBlt(dc_, 0, 0, 640, 480, BLACKNESS);
    LumiweaveState.RibbonWidth = width;
    PlotRibbonFan(dc_, 520, 240, kColour);
    const Pixels wider = Lit();
    EXPECT_TRUE(std::includes(wider.begin(), wider.end(), once.begin(), once.end()));
    EXPECT_GT(wider.size(), once.size());
  }
}

TEST(Truncation, TowardZeroAndOutOfRangeToMinus32768) {
  const EXTENDED inf = std::numeric_limits<EXTENDED>::infinity();
  const EXTENDED nan = std::numeric_limits<EXTENDED>::quiet_NaN();
  const struct {
    EXTENDED value;
    int16_t expected;
  } cases[] = {{0.9, 0},         {-0.9, 0},          {319.99, 319},     {-1.5, -1},
               {32767.9, 32767}, {-32768.9, -32768}, {32768.0, -32768}, {1e30, -32768},
               {-1e30, -32768},  {inf, -32768},      {nan, -32768}};
  for (const auto& c : cases) {
    EXPECT_EQ(TruncateToInt16(c.value), c.expected) << static_cast<double>(c.value);
    // Every case is a double too, and the plotting's doubles truncate alike.
    EXPECT_EQ(TruncateToInt16(static_cast<double>(c.value)), c.expected)
        << static_cast<double>(c.value);
  }
}

// Quarter copies make a body just outside the screen visible at half size.
class EscapeTest : public PlotTest {
 protected:
  void Place(int body, EXTENDED x, EXTENDED y) {
    LumiweaveState.bodyX[body] = x;
    LumiweaveState.bodyY[body] = y;
  }
};

TEST_F(EscapeTest, OnlyTheFirstBodyOutsideGoesUnplotted) {
  Flags(0, 0);
  Place(0, 700, 100);   // outside: unplotted, (350, 50) and (350, 290) stay dark
  Place(1, 660, 20);    // outside too, but plotted: (330, 10) and (330, 250)
  Place(2, 640, -480);  // exactly on the bounds, inside: (320, 0)
  PlotBodies(dc_);
  EXPECT_EQ(LumiweaveState.escaped, 1);
  EXPECT_EQ(Lit(), (Pixels{{330, 10}, {330, 250}, {320, 0}}));
}

TEST_F(EscapeTest, BodiesOnTheBoundsAreInside) {
  Flags(0, 0);
  Place(0, 640, 480);
  Place(1, -640, -480);
  Place(2, 640, -480);
  PlotBodies(dc_);
  EXPECT_EQ(LumiweaveState.escaped, 0);
  EXPECT_EQ(Lit(), (Pixels{{320, 240}, {0, 0}, {320, 0}}));
}

TEST_F(EscapeTest, BodiesFarOutsideAreStillPlottedSafely) {
  Flags(1, 1);
  LumiweaveState.symmetryOrder = 13;
  LumiweaveState.RibbonWidth = 3;
  Place(0, 1e6, 0);
  Place(1, -1e300, 1e300);
  Place(2, std::numeric_limits<EXTENDED>::quiet_NaN(), 5);
  PlotBodies(dc_);
  EXPECT_EQ(LumiweaveState.escaped, 1);
  EXPECT_TRUE(Lit().empty());
}

}  // namespace
}  // namespace lumiweave_test
