// The square's motion, through the real saver window: where each tick puts
// it, the edges that turn it and change its colour, what it leaves behind
// with and without a trail, and a square too large for the window.
#include <vector>

#include "bounce_fixture.h"

namespace bounce_test {
namespace {

// Screen pixels are 0xRRGGBB; a COLORREF is 0x00BBGGRR.
uint32_t Shown(COLORREF c) { return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF); }

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kFirst = 0xFFFF00;   // BounceColour(0)
constexpr uint32_t kSecond = 0x00FFFF;  // after one bounce

// 64 x 48 screen, an 8-pixel square at 4 pixels a tick: it starts at
// (28, 20), reaches the bottom edge (y 40) on tick 5, turns on tick 6 and
// meets the right edge (x 56) on tick 8.
TEST_F(BounceTest, MovesBySpeedAndTurnsAtEachEdgeItWouldCross) {
  WriteSetting("Size", "8");
  WriteSetting("Speed", "4");
  HWND hwnd = CreateSaverWindowAsARunDoes();
  ASSERT_NE(hwnd, 0);
  EXPECT_NE(BounceState.timer, 0u);
  EXPECT_EQ(BounceState.x, 28);
  EXPECT_EQ(BounceState.y, 20);
  struct Step {
    int x, y, colour;
  };
  const std::vector<Step> steps = {{32, 24, 0}, {36, 28, 0}, {40, 32, 0}, {44, 36, 0},
                                   {48, 40, 0}, {52, 40, 1}, {56, 36, 1}, {56, 32, 2}};
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "tick " << i + 1);
    Tick(hwnd);
    EXPECT_EQ(BounceState.x, steps[i].x);
    EXPECT_EQ(BounceState.y, steps[i].y);
    EXPECT_EQ(BounceState.colour, steps[i].colour);
    EXPECT_EQ(Pixel(steps[i].x, steps[i].y), Shown(BounceColour(int16_t(steps[i].colour))));
  }
  EXPECT_EQ(BounceState.stepX, -4);
  EXPECT_EQ(BounceState.stepY, -4);
}

TEST_F(BounceTest, ErasesTheLastSquareUnlessItLeavesATrail) {
  for (const char* trail : {"0", "1"}) {
    SCOPED_TRACE(testing::Message() << "Trail=" << trail);
    Start("");
    WriteSetting("Size", "8");
    WriteSetting("Speed", "10");
    WriteSetting("Trail", trail);
    HWND hwnd = CreateSaverWindowAsARunDoes();
    Tick(hwnd);  // drawn at (38, 30)
    Tick(hwnd);  // moved to (48, 40): the corner of the first square is left
    EXPECT_EQ(Pixel(38, 30), trail[0] == '1' ? kFirst : kBlack);
    EXPECT_EQ(Pixel(48, 40), Shown(BounceColour(BounceState.colour)));
    EXPECT_EQ(Pixel(0, 0), kBlack) << "the screen is cleared to black";
  }
}

// A square larger than the window has no room to move: it stays at the
// corner and never counts a bounce, at any speed.
TEST_F(BounceTest, ASquareLargerThanTheWindowStaysAtItsCorner) {
  WriteSetting("Size", "200");
  WriteSetting("Speed", "50");
  HWND hwnd = CreateSaverWindowAsARunDoes();
  Tick(hwnd, 10);
  EXPECT_EQ(BounceState.x, 0);
  EXPECT_EQ(BounceState.y, 0);
  EXPECT_EQ(BounceState.colour, 0);
  EXPECT_EQ(Pixel(kWidth - 1, kHeight - 1), kFirst);
  EXPECT_NE(kFirst, kSecond);
}

}  // namespace
}  // namespace bounce_test
