/*
 * Checks how display pixels convert to screen pixels at a given scale, and when a window is large
 * enough for one screen pixel.
 */
#include "display/x11/x11_window_size.h"

#include <gtest/gtest.h>

namespace w16::x11 {
namespace {

// A 643 x 480 window at scale 2: a 321 x 240 screen, the odd column of
// display pixels left over.
TEST(X11WindowSize, DisplayPixelsMapToTheScreenAndStayOnIt) {
  WindowSize size;
  size.SetScale(2);
  size.Set(643, 480);
  EXPECT_EQ(size.screenWidth(), 321);
  EXPECT_EQ(size.screenHeight(), 240);
  // Division rounds down, then the result is held between 0 and the side minus 1: 480 is column
  // 240 but row 239, and 642, in the left-over column, gives 320 instead of 321.
  const struct {
    int display;
    int x, y;
  } cases[] = {{0, 0, 0},       {1, 0, 0},       {2, 1, 1},        {479, 239, 239},
               {480, 240, 239}, {642, 320, 239}, {5000, 320, 239}, {-7, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(size.ScreenX(c.display), c.x) << c.display;
    EXPECT_EQ(size.ScreenY(c.display), c.y) << c.display;
  }
}

TEST(X11WindowSize, AWindowHoldsAScreenPixelOnlyWhenBothSidesReachTheScale) {
  WindowSize size;
  size.SetScale(3);
  // Holds takes display pixels and needs no Set first.
  const struct {
    int width, height;
    bool holds;
  } cases[] = {{3, 3, true}, {2, 3, false}, {3, 2, false}, {0, 0, false}, {640, 480, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(size.Holds(c.width, c.height), c.holds) << c.width << " x " << c.height;
  }
}

}  // namespace
}  // namespace w16::x11
