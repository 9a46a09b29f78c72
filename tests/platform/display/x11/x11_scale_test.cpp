#include "display/x11/x11_scale.h"

#include <gtest/gtest.h>

namespace w16::x11 {
namespace {

TEST(X11Scale, AutomaticScaleKeepsTheScreenNearDesktopSize) {
  const struct {
    int width;
    int scale;
  } cases[] = {{640, 1},  {1920, 1}, {2559, 1}, {2560, 2}, {3840, 2},
               {5119, 2}, {5120, 3}, {7680, 4}, {0, 1},    {1000000, kMaxScale}};
  for (const auto& c : cases) EXPECT_EQ(AutoScale(c.width), c.scale) << c.width;
}

TEST(X11Scale, RequestWinsThenEnvironmentThenAutomatic) {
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
    EXPECT_TRUE(ResolveScale(c.requested, c.env, c.width, &scale, &error));
    EXPECT_EQ(scale, c.scale) << c.requested << " " << (c.env ? c.env : "(none)");
  }
}

TEST(X11Scale, BadEnvironmentValueIsAnError) {
  for (const char* env : {"0", "17", "-1", "two", "2x", " 2"}) {
    int scale = 0;
    std::string error;
    EXPECT_FALSE(ResolveScale(0, env, 1920, &scale, &error)) << env;
    EXPECT_NE(error.find("W16_SCALE"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace w16::x11
