// The melt: one random strip rotated down by a pixel per call, its bottom
// row coming back at the top.
#include <gtest/gtest.h>

#include <algorithm>

#include "dripfall_fixture.h"
#include "reference_rand.h"
#include "savers/dripfall/dripfall.h"

namespace dripfall_test {
namespace {

class MeltTest : public DripfallTest {
 protected:
  void Start(ScreenSize size) {
    StartSession(size);
    hwnd_ = CreatePlainWindow();
    ReadScreenSize();
    FillUnique();
  }
  void SetUp() override {
    DripfallTest::SetUp();
    Start({64, 48, 24});
  }
  // The strip that the draws after srand(seed) give.
  static std::pair<int, int> StripFor(uint16_t seed, int width) {
    ReferenceRand ref(seed);
    const int16_t first = ref.Next();
    const int16_t second = ref.Next();
    const int a = width > 50 ? first % (width - 50) : 0;
    const int b = second % width;
    return {std::min(a, b), std::max(a, b)};
  }
  // The strip's columns rotated down by one, all others as they were.
  void ExpectRotated(const std::vector<uint32_t>& before, int left, int right) {
    const int w = size_.width, h = size_.height;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const bool inStrip = x >= left && x < right;
        const int fromY = inStrip ? (y + h - 1) % h : y;
        ASSERT_EQ(Pixel(x, y), before[fromY * w + x]) << "at " << x << "," << y;
      }
    }
  }
  HWND hwnd_ = 0;
};

TEST_F(MeltTest, RotatesTheStripGivenByTheTwoDrawsInOrder) {
  for (uint16_t seed : {3, 1000, 4242, 65535}) {
    const auto [left, right] = StripFor(seed, 64);
    SCOPED_TRACE(testing::Message() << "seed " << seed << " strip " << left << ".." << right);
    const std::vector<uint32_t> before = Pixels();
    w16crt::srand(seed);
    DrawMelt(hwnd_);
    ExpectRotated(before, left, right);
    EXPECT_EQ(DrawsMadeSince(seed), 2);
  }
}

TEST_F(MeltTest, EqualDrawsChangeNothingButAreUsedUp) {
  const auto seed = FindSeed([](ReferenceRand& r) { return r.Next() % 14 == r.Next() % 64; });
  ASSERT_TRUE(seed);
  const std::vector<uint32_t> before = Pixels();
  w16crt::srand(*seed);
  DrawMelt(hwnd_);
  EXPECT_EQ(Pixels(), before);
  EXPECT_EQ(DrawsMadeSince(*seed), 2);
}

TEST_F(MeltTest, RightmostColumnNeverMovesButColumnZeroDoes) {
  const std::vector<uint32_t> before = Pixels();
  for (int i = 0; i < 500; ++i) DrawMelt(hwnd_);
  bool columnZeroMoved = false;
  for (int y = 0; y < 48; ++y) {
    ASSERT_EQ(Pixel(63, y), before[y * 64 + 63]) << "row " << y;
    columnZeroMoved |= Pixel(0, y) != before[y * 64];
  }
  EXPECT_TRUE(columnZeroMoved);
}

// A shift would lose the bottom row; a rotation brings it all back.
TEST_F(MeltTest, SameStripScreenHeightTimesRestoresThePicture) {
  const uint16_t seed = 4242;
  ASSERT_LT(StripFor(seed, 64).first, StripFor(seed, 64).second);
  const std::vector<uint32_t> before = Pixels();
  for (int i = 0; i < 48; ++i) {
    w16crt::srand(seed);
    DrawMelt(hwnd_);
    if (i == 0) {
      ASSERT_NE(Pixels(), before);
    }
  }
  EXPECT_EQ(Pixels(), before);
}

// 50 pixels or fewer: the first draw counts as 0, the strip runs from column
// 0 to the second draw, still short of the rightmost column.
TEST_F(MeltTest, NarrowScreensMeltFromColumnZero) {
  for (int width : {51, 50, 30, 2, 1}) {
    Start({width, 20, 24});
    for (uint16_t seed : {1, 9, 77}) {
      const auto [left, right] = StripFor(seed, width);
      SCOPED_TRACE(testing::Message() << "width " << width << " seed " << seed);
      const std::vector<uint32_t> before = Pixels();
      w16crt::srand(seed);
      DrawMelt(hwnd_);
      ExpectRotated(before, left, right);
      EXPECT_EQ(DrawsMadeSince(seed), 2);
    }
  }
}

}  // namespace
}  // namespace dripfall_test
