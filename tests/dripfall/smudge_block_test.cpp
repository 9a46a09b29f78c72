// The smudge block: bounce, parity of its path, lifting and laying one pixel
// along, the wobble's draws, and the sizes it does not draw with.
#include <gtest/gtest.h>

#include <algorithm>

#include "dripfall_fixture.h"
#include "reference_rand.h"
#include "savers/dripfall/dripfall.h"

namespace dripfall_test {
namespace {

class SmudgeBlockTest : public DripfallTest {
 protected:
  void SetUp() override {
    DripfallTest::SetUp();
    hwnd_ = CreatePlainWindow();
    ReadScreenSize();
    DripfallSettings.blockWidth = 20;
    DripfallSettings.blockHeight = 12;
    DripfallSettings.speed = 1;
    DripfallSettings.wobble = 0;
    Place(30, 20, +1, +1);
    FillUnique();
  }
  void Place(int16_t x, int16_t y, int16_t stepX, int16_t stepY) {
    DripfallState.blockX = x;
    DripfallState.blockY = y;
    DripfallState.stepX = stepX;
    DripfallState.stepY = stepY;
  }
  // Whether the screen shows the 20 x 12 block lifted at (liftX, liftY) and
  // laid at (layX, layY) over the picture `before`, every other pixel as it
  // was. The lift lies inside the screen; the lay may reach past it.
  void ExpectOneMove(const std::vector<uint32_t>& before, int liftX, int liftY, int layX,
                     int layY) {
    const int w = size_.width;
    for (int y = 0; y < size_.height; ++y) {
      for (int x = 0; x < w; ++x) {
        const bool laid = x >= layX && x < layX + 20 && y >= layY && y < layY + 12;
        const uint32_t expected =
            laid ? before[(y - layY + liftY) * w + (x - layX + liftX)] : before[y * w + x];
        ASSERT_EQ(Pixel(x, y), expected) << "at " << x << "," << y;
      }
    }
  }
  HWND hwnd_ = 0;
};

TEST_F(SmudgeBlockTest, LiftsAndLaysDownOnePixelAlongThenMovesTwo) {
  const std::vector<uint32_t> before = Pixels();
  DrawSmudgeBlock(hwnd_);
  ExpectOneMove(before, 30, 20, 31, 21);
  EXPECT_EQ(DripfallState.blockX, 32);
  EXPECT_EQ(DripfallState.blockY, 22);
}

// stepX -1 at column 0: the first repetition lifts at 0, lays at -1 and
// leaves the block at -2; the next turns, lifts at -2 and lays at -1. Two
// columns of that lift lie off the screen, so the fresh block buffer's zero
// pixels are what lands in column 0.
TEST_F(SmudgeBlockTest, TurnsAtTheLeftEdgeAsInTheWorkedExample) {
  Place(0, 20, -1, +1);
  const std::vector<uint32_t> before = Pixels();
  DrawSmudgeBlock(hwnd_);
  ExpectOneMove(before, 0, 20, -1, 21);  // its first column falls off
  EXPECT_EQ(DripfallState.blockX, -2);
  EXPECT_EQ(DripfallState.stepX, -1);

  const std::vector<uint32_t> middle = Pixels();
  DrawSmudgeBlock(hwnd_);
  EXPECT_EQ(DripfallState.blockX, 0);
  EXPECT_EQ(DripfallState.stepX, +1);
  for (int y = 23; y < 23 + 12; ++y) {
    EXPECT_EQ(Pixel(0, y), 0u) << "row " << y;
    for (int x = 1; x < 19; ++x) ASSERT_EQ(Pixel(x, y), middle[(y - 1) * 64 + x - 1]);
  }
}

struct PathCase {
  int16_t startX, startY;
  int minX, maxX, minY, maxY;  // extremes of the lifts
};

class SmudgePathTest : public SmudgeBlockTest, public ::testing::WithParamInterface<PathCase> {};

// A step changes only before a lift and both advances use it, so the block
// keeps the parity it was placed with; the extremes follow from that.
TEST_P(SmudgePathTest, KeepsItsParityAndReachesPastTheEdges) {
  const PathCase& c = GetParam();
  Place(c.startX, c.startY, +1, +1);
  int minX = 1000, maxX = -1000, minY = 1000, maxY = -1000;
  for (int call = 0; call < 300; ++call) {
    const int x = DripfallState.blockX;
    const int y = DripfallState.blockY;
    ASSERT_EQ((x - c.startX) % 2, 0);
    ASSERT_EQ((y - c.startY) % 2, 0);
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
    DrawSmudgeBlock(hwnd_);
  }
  EXPECT_EQ(minX, c.minX);
  EXPECT_EQ(maxX, c.maxX);
  EXPECT_EQ(minY, c.minY);
  EXPECT_EQ(maxY, c.maxY);
}

// 64 x 48 screen, 20 x 12 block: 64 - 20 + 1 = 45, 48 - 12 + 1 = 37.
INSTANTIATE_TEST_SUITE_P(Parities, SmudgePathTest,
                         ::testing::Values(PathCase{10, 11, -2, 44, -1, 37},
                                           PathCase{11, 10, -1, 45, -2, 36}));

TEST_F(SmudgeBlockTest, BothBounceTestsRunAndPlusOneWins) {
  // A block wider than the screen is both beyond the right limit and, at
  // -2, left of 0: it turns right and swings between -2 and 0.
  DripfallSettings.blockWidth = 100;
  DripfallSettings.speed = 5;
  Place(0, 20, +1, +1);
  for (int call = 0; call < 10; ++call) {
    DrawSmudgeBlock(hwnd_);
    EXPECT_TRUE(DripfallState.blockX == 0 || DripfallState.blockX == -2) << DripfallState.blockX;
  }
}

struct DrawCase {
  int16_t wobble, speed;
  int draws;
};

class SmudgeDrawsTest : public SmudgeBlockTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(SmudgeDrawsTest, WobbleDrawsTwicePerRepetition) {
  DripfallSettings.wobble = GetParam().wobble;
  DripfallSettings.speed = GetParam().speed;
  w16crt::srand(77);
  DrawSmudgeBlock(hwnd_);
  EXPECT_EQ(DrawsMadeSince(77), GetParam().draws);
  EXPECT_EQ(DripfallState.blockX, 30 + 2 * std::max<int>(GetParam().speed, 0));
}

INSTANTIATE_TEST_SUITE_P(Cases, SmudgeDrawsTest,
                         ::testing::Values(DrawCase{0, 3, 0}, DrawCase{1, 3, 6}, DrawCase{1, 0, 0},
                                           DrawCase{1, -4, 0}));

// The first draw shifts the lay-down sideways, the second up or down; the
// block's own position ignores the jitter.
TEST_F(SmudgeBlockTest, JitterMovesOnlyWhereTheBlockIsLaid) {
  const auto seed =
      FindSeed([](ReferenceRand& r) { return r.Next() % 4 == 0 && r.Next() % 4 == 3; });
  ASSERT_TRUE(seed);  // jitter -2 sideways, +1 down
  DripfallSettings.wobble = 1;
  w16crt::srand(*seed);
  const std::vector<uint32_t> before = Pixels();
  DrawSmudgeBlock(hwnd_);
  ExpectOneMove(before, 30, 20, 31 - 2, 21 + 1);
  EXPECT_EQ(DripfallState.blockX, 32);
  EXPECT_EQ(DripfallState.blockY, 22);
}

struct SizeCase {
  int16_t width, height, speed;
};

class SmudgeNoDrawTest : public SmudgeBlockTest, public ::testing::WithParamInterface<SizeCase> {};

// No block buffer (no size) or no repetitions: nothing moves, nothing drawn.
TEST_P(SmudgeNoDrawTest, LeavesScreenAndBlockAlone) {
  DripfallSettings.blockWidth = GetParam().width;
  DripfallSettings.blockHeight = GetParam().height;
  DripfallSettings.speed = GetParam().speed;
  DripfallSettings.wobble = 1;
  const std::vector<uint32_t> before = Pixels();
  w16crt::srand(5);
  DrawSmudgeBlock(hwnd_);
  EXPECT_EQ(Pixels(), before);
  EXPECT_EQ(DripfallState.blockX, 30);
  EXPECT_EQ(DripfallState.blockY, 20);
  EXPECT_EQ(DrawsMadeSince(5), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SmudgeNoDrawTest,
                         ::testing::Values(SizeCase{0, 12, 50}, SizeCase{20, 0, 50},
                                           SizeCase{-5, 12, 50}, SizeCase{20, -32768, 50},
                                           SizeCase{20, 12, 0}, SizeCase{20, 12, -1}));

}  // namespace
}  // namespace dripfall_test
