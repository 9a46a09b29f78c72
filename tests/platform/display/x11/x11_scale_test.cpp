/*
 * Table tests for choosing how many display pixels make one screen pixel: AutoScale works from the
 * width alone, while ResolveScale picks among a request, the environment and the automatic value,
 * then limits the result to the screen's sides or fails with a message.
 */
#include "display/x11/x11_scale.h"

#include <gtest/gtest.h>

namespace w16::x11 {
namespace {

TEST(X11Scale, AutomaticScaleKeepsTheScreenNearDesktopSize) {
  // The scale steps up at 2560 and again at 5120, so 5119 still gives 2. Width 0 gives 1, not 0.
  const struct {
    int width;
    int scale;
  } cases[] = {{640, 1},  {1920, 1}, {2559, 1}, {2560, 2}, {3840, 2},
               {5119, 2}, {5120, 3}, {7680, 4}, {0, 1},    {1000000, kMaxScale}};
  for (const auto& c : cases) EXPECT_EQ(AutoScale(c.width), c.scale) << c.width;
}

TEST(X11Scale, RequestWinsThenEnvironmentThenAutomatic) {
  // A request of 0 means none was made, and an empty variable counts as unset. A request of 99 is
  // lowered to kMaxScale instead of failing.
  const struct {
    int requested;
    const char* env;
    int width;
    int scale;
  } cases[] = {{3, "2", 1920, 3}, {0, "2", 1920, 2},  {0, nullptr, 3840, 2},
               {0, "", 3840, 2},  {0, "16", 640, 16}, {99, nullptr, 640, kMaxScale}};
  for (const auto& c : cases) {
    int scale = 0;
    std::string error;
    EXPECT_TRUE(ResolveScale(c.requested, c.env, c.width, 2000, &scale, &error));
    EXPECT_EQ(scale, c.scale) << c.requested << " " << (c.env ? c.env : "(none)");
  }
}

TEST(X11Scale, NoScaleLeavesASideOfTheScreenEmpty) {
  // The smaller side caps the scale, so 640 x 10 turns 16 into 10, but 0 x 0 still gives 1.
  const struct {
    int requested;
    const char* env;
    int width, height;
    int scale;
  } cases[] = {
      {0, nullptr, 20000, 2, 2},  // automatic 8 on a strip 2 pixels high
      {0, nullptr, 20000, 1, 1}, {0, "16", 640, 10, 10}, {0, "16", 9, 480, 9},
      {4, nullptr, 3, 3, 3},     {0, nullptr, 0, 0, 1},  {0, "3", 3840, 2160, 3},
  };
  for (const auto& c : cases) {
    int scale = 0;
    std::string error;
    EXPECT_TRUE(ResolveScale(c.requested, c.env, c.width, c.height, &scale, &error));
    EXPECT_EQ(scale, c.scale) << c.width << "x" << c.height;
  }
}

TEST(X11Scale, BadEnvironmentValueIsAnError) {
  // The whole string must be a number in range: "2x" and " 2" fail for one extra character.
  for (const char* env : {"0", "17", "-1", "two", "2x", " 2"}) {
    int scale = 0;
    std::string error;
    EXPECT_FALSE(ResolveScale(0, env, 1920, 1080, &scale, &error)) << env;
    EXPECT_NE(error.find("W16_SCALE"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace w16::x11
