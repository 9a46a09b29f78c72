// Which colour each plotted body takes, in both modes.
#include "lumiweave_fixture.h"

namespace lumiweave_test {
namespace {

using ColourTest = LumiweaveTest;

// Both ends of the range count as palette mode: 20 and 300 give 110, 19 and 301 give 6.
// GetDeviceCaps reports -1 for NUMCOLORS on a display deeper than 8 bits, so that case must take
// the fixed colours.
TEST(DrawColours, PaletteModeForTwentyToThreeHundredColours) {
  const struct {
    int16_t numColours;
    int16_t drawColours;
  } cases[] = {{-1, 6}, {0, 6}, {19, 6}, {20, 110}, {256, 110}, {300, 110}, {301, 6}};
  for (const auto& c : cases) {
    EXPECT_EQ(DrawColoursFor(c.numColours), c.drawColours) << "NUMCOLORS " << c.numColours;
  }
}

TEST_F(ColourTest, TheDisplayChoosesTheModeAtEveryTick) {
  const struct {
    int depth;
    int16_t drawColours;
  } cases[] = {{8, 110}, {24, 6}};
  for (const auto& c : cases) {
    Start(320, 240, c.depth);
    HWND window = CreateSaver();
    // SendMessage calls the window procedure directly, so one tick runs here without the message
    // loop or the clock.
    SendMessage(window, WM_TIMER, SAVER_TIMER_ID, 0);
    EXPECT_EQ(LumiweaveState.drawColours, c.drawColours) << "depth " << c.depth;
    DestroyWindow(window);
    w16::EndSession();
  }
}

TEST_F(ColourTest, PaletteModeEntriesFollowThePaletteOffset) {
  Start();
  LUMIWEAVESTATE& s = LumiweaveState;
  s.bodyCount = 3;
  s.drawColours = 110;
  const struct {
    double offset;
    int16_t body0, body1, body2;
  } cases[] = {
      // Body 0 sits 72 entries below body 1; below 0 it comes round from 109.
      {40.0, 78, 40, 2}, {3.0, 41, 3, 75},     {71.0, 109, 71, 33},
      {72.0, 0, 72, 34}, {109.0, 37, 109, 71},
  };
  // Body 2 sits 72 entries above body 1 and comes round past 109: at offset 40, 40 + 72 = 112
  // gives entry 2.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "paletteOffset " << c.offset);
    s.paletteOffset = c.offset;
    EXPECT_EQ(NextColourIndex(0), c.body0);
    EXPECT_EQ(NextColourIndex(1), c.body1);
    EXPECT_EQ(NextColourIndex(2), c.body2);
  }
}

// Collapses a run of equal indices into one.
std::vector<int16_t> ColourChanges(int plotted) {
  std::vector<int16_t> changes;
  for (int k = 0; k < plotted; ++k) {
    int16_t index = NextColourIndex(static_cast<int16_t>(k % 3));
    if (changes.empty() || changes.back() != index) changes.push_back(index);
  }
  return changes;
}

TEST_F(ColourTest, FixedColoursRunFromTwoThenCycleThreeToOne) {
  Start();
  StartCluster();
  LumiweaveState.drawColours = 6;
  // An index lasts about 100 plotted bodies, so 1650 end midway through the seventeenth run, where
  // a small rounding difference cannot add or drop a run.
  EXPECT_EQ(ColourChanges(1650),
            (std::vector<int16_t>{2, 3, 4, 5, 6, 1, 3, 4, 5, 6, 1, 3, 4, 5, 6, 1, 3}));
  // A new cluster begins at 2 again.
  StartCluster();
  EXPECT_EQ(NextColourIndex(0), 2);
}

TEST_F(ColourTest, FixedColoursLastAboutAHundredPlottedBodies) {
  Start();
  StartCluster();
  LumiweaveState.drawColours = 6;
  int16_t first = NextColourIndex(0);
  // The call above already plotted one body, so the count starts at 1.
  int run = 1;
  while (NextColourIndex(0) == first) ++run;
  EXPECT_GE(run, 98);
  EXPECT_LE(run, 100);
}

}  // namespace
}  // namespace lumiweave_test
