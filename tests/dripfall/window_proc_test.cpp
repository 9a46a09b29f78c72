// The saver window: what creation sets up, which effect each tick chooses and
// how many draws that choice costs, and the background it never paints.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "dripfall_fixture.h"
#include "host/host.h"
#include "reference_rand.h"
#include "savers/dripfall/dripfall.h"

namespace dripfall_test {
namespace {

struct PlacementCase {
  const char* width;
  const char* height;
  int32_t epoch;
  int expectedX, expectedY;  // -1: the reference remainder
};

class PlacementTest : public DripfallTest, public ::testing::WithParamInterface<PlacementCase> {};

// The generator is seeded with the low 16 bits of the time; the first draw
// places the block horizontally, the second vertically. A block exactly as
// wide as the screen is placed at column 0 and still uses up its draw.
TEST_P(PlacementTest, CreationPlacesTheBlockWithTheFirstTwoDraws) {
  const PlacementCase& c = GetParam();
  StartSession({64, 48, 24}, c.epoch);
  WriteSetting("BlockWidth", c.width);
  WriteSetting("BlockHeight", c.height);
  CreateDripfallWindow();

  const uint16_t seed = static_cast<uint16_t>(c.epoch);
  ReferenceRand ref(seed);
  const int16_t first = ref.Next(), second = ref.Next();
  const int dx = 64 - atoi(c.width), dy = 48 - atoi(c.height);
  const int x = c.expectedX >= 0 ? c.expectedX : first % dx;
  const int y = c.expectedY >= 0 ? c.expectedY : second % dy;
  const DRIPFALLSTATE& s = DripfallState;
  EXPECT_EQ(s.screenWidth, 64);
  EXPECT_EQ(s.screenHeight, 48);
  EXPECT_EQ(s.blockX, x);
  EXPECT_EQ(s.blockY, y);
  EXPECT_EQ(s.stepX, +1);
  EXPECT_EQ(s.stepY, +1);
  EXPECT_EQ(s.tickCount, 0);
  EXPECT_NE(s.timerStarted, 0);
  EXPECT_EQ(DripfallSettings.blockWidth, atoi(c.width));
  EXPECT_EQ(DrawsMadeSince(seed), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, PlacementTest,
    ::testing::Values(PlacementCase{"20", "12", 0x12345678, -1, -1},
                      PlacementCase{"20", "12", 999, -1, -1},
                      PlacementCase{"64", "12", 999, 0, -1},       // as wide as the screen
                      PlacementCase{"20", "48", 999, -1, 0},       // as high as the screen
                      PlacementCase{"150", "50", 4321, -1, -1}));  // larger: 0 up to the excess

enum class Effect { Melt, VerticalSplit, HorizontalSplit, Quarter, SmudgeBlock };

struct TickCase {
  const char* name;
  int16_t melt, vertical, horizontal, quarter, wobble, speed;
  int16_t tickCount;  // before the tick; the melt phase is ticks 0 to 23
  int rareAt;         // which of the first three draws is 499 (mod 500); -1 none
  Effect effect;
  int draws;
};

void PrintTo(const TickCase& c, std::ostream* out) { *out << c.name; }

class TickTest : public DripfallTest, public ::testing::WithParamInterface<TickCase> {
 protected:
  void SetUp() override {
    DripfallTest::SetUp();
    hwnd_ = CreateDripfallWindow();
    FillScreen([](int, int) { return kPicture; });
  }
  // What the four corners of a one-colour screen show: the rare effects
  // invert some of them; the melt and a small block in the middle leave
  // them alone.
  enum class Corners { Unchanged, Quarter, VerticalSplit, HorizontalSplit, Other };
  Corners Seen() const {
    const int inverted = (Pixel(2, 2) != kPicture) << 3 | (Pixel(61, 2) != kPicture) << 2 |
                         (Pixel(2, 45) != kPicture) << 1 | (Pixel(61, 45) != kPicture);
    switch (inverted) {  // top-left, top-right, bottom-left, bottom-right
      case 0b0000:
        return Corners::Unchanged;
      case 0b0110:
        return Corners::Quarter;
      case 0b0011:
        return Corners::VerticalSplit;
      case 0b0101:
        return Corners::HorizontalSplit;
      default:
        return Corners::Other;
    }
  }
  static Corners CornersOf(Effect e) {
    switch (e) {
      case Effect::Quarter:
        return Corners::Quarter;
      case Effect::VerticalSplit:
        return Corners::VerticalSplit;
      case Effect::HorizontalSplit:
        return Corners::HorizontalSplit;
      default:
        return Corners::Unchanged;
    }
  }
  static constexpr uint32_t kPicture = 0x00336699;
  HWND hwnd_ = 0;
};

TEST_P(TickTest, ChoosesOneEffectWithItsDraws) {
  const TickCase& c = GetParam();
  DRIPFALLSETTINGS& s = DripfallSettings;
  s.melt = c.melt, s.verticalSplit = c.vertical, s.horizontalSplit = c.horizontal;
  s.quarter = c.quarter, s.wobble = c.wobble, s.speed = c.speed;
  s.blockWidth = 4, s.blockHeight = 4;
  DripfallState.blockX = 30, DripfallState.blockY = 20;  // away from the corners
  DripfallState.stepX = +1, DripfallState.stepY = +1;
  DripfallState.tickCount = c.tickCount;
  const auto seed = SeedWith499At(c.rareAt);
  ASSERT_TRUE(seed);

  w16crt::srand(*seed);
  SendMessage(hwnd_, WM_TIMER, SAVER_TIMER_ID, 0);

  EXPECT_EQ(DrawsMadeSince(*seed), c.draws);
  EXPECT_EQ(DripfallState.tickCount, c.tickCount + 1);
  const bool blockMoved = DripfallState.blockX != 30;
  EXPECT_EQ(blockMoved, c.effect == Effect::SmudgeBlock && c.speed > 0);
  EXPECT_EQ(Seen(), CornersOf(c.effect));
}

// Speed 0 keeps the smudge block from drawing, so only the scheduler's own
// draws (and the melt's two) are counted, unless a case says otherwise.
INSTANTIATE_TEST_SUITE_P(
    Choices, TickTest,
    ::testing::Values(
        TickCase{"MeltPhaseDrawsOnlyForTheMelt", 1, 1, 1, 1, 1, 0, 0, 0, Effect::Melt, 2},
        TickCase{"LastMeltTick", 1, 1, 1, 1, 1, 0, 23, 0, Effect::Melt, 2},
        TickCase{"FirstTickAfterTheMelt", 1, 1, 1, 1, 1, 0, 24, -1, Effect::SmudgeBlock, 3},
        TickCase{"MeltOffStartsTheTestsAtOnce", 0, 1, 1, 1, 1, 0, 0, 0, Effect::VerticalSplit, 1},
        TickCase{"VerticalSplitOn499", 1, 1, 1, 1, 1, 0, 100, 0, Effect::VerticalSplit, 1},
        TickCase{"SwitchedOffVerticalStillDraws", 1, 0, 1, 1, 1, 0, 100, 0, Effect::SmudgeBlock, 3},
        TickCase{"HorizontalSplitOn499", 1, 1, 1, 1, 1, 0, 100, 1, Effect::HorizontalSplit, 2},
        TickCase{"SwitchedOffHorizontal", 1, 1, 0, 1, 1, 0, 100, 1, Effect::SmudgeBlock, 3},
        TickCase{"QuarterOn499", 1, 1, 1, 1, 1, 0, 100, 2, Effect::Quarter, 3},
        TickCase{"SwitchedOffQuarter", 1, 1, 1, 0, 1, 0, 100, 2, Effect::SmudgeBlock, 3},
        TickCase{"AllRareOffStillThreeDraws", 0, 0, 0, 0, 1, 0, 100, -1, Effect::SmudgeBlock, 3},
        TickCase{"WobblingBlockAddsTwoPerRepetition", 1, 1, 1, 1, 1, 4, 100, -1,
                 Effect::SmudgeBlock, 3 + 8},
        TickCase{"SteadyBlockAddsNone", 1, 1, 1, 1, 0, 4, 100, -1, Effect::SmudgeBlock, 3}),
    [](const auto& info) { return std::string(info.param.name); });

using WindowProcTest = DripfallTest;

// Held at 32767 rather than wrapping to -32768, a long run never melts
// again: each tick still makes the three draws of the rare-effect tests.
TEST_F(WindowProcTest, TickCountStopsAt32767) {
  HWND hwnd = CreateDripfallWindow();
  DripfallSettings.speed = 0;
  DripfallState.tickCount = 32766;
  w16crt::srand(11);
  Tick(hwnd, 3);
  EXPECT_EQ(DripfallState.tickCount, 32767);
  EXPECT_EQ(DrawsMadeSince(11), 9);
}

TEST_F(WindowProcTest, AnyTimerIdentifierCountsAsATick) {
  HWND hwnd = CreateDripfallWindow();
  SendMessage(hwnd, WM_TIMER, 7, 0);
  SendMessage(hwnd, WM_TIMER, 0, 0);
  EXPECT_EQ(DripfallState.tickCount, 2);
}

// The picture under the window is what the saver works on: neither showing
// the window nor an explicit erase paints over it.
TEST_F(WindowProcTest, BackgroundIsNeverErased) {
  FillUnique();
  const std::vector<uint32_t> before = Pixels();
  HWND hwnd = CreateDripfallWindow();
  UpdateWindow(hwnd);
  HDC dc = GetDC(hwnd);
  EXPECT_EQ(SendMessage(hwnd, WM_ERASEBKGND, dc, 0), 0);
  ReleaseDC(hwnd, dc);
  EXPECT_EQ(Pixels(), before);
}

}  // namespace
}  // namespace dripfall_test
