/*
 * Feeds lists of monitor areas to ArrangeMonitors for a screen of 1280 x 480 and compares the
 * results, order included, without an X server.
 */
#include <gtest/gtest.h>

#include <vector>

// After gtest, whose names Xlib's macros (None, Bool) would break.
#include "display/x11/x11_monitors.h"

namespace w16 {
namespace {

using Areas = std::vector<MonitorArea>;

TEST(X11Monitors, ArrangedPrimaryFirstWithoutRepeatsOrEmptyAreas) {
  // An area is x, y, width, height and whether it is the primary. Clipping keeps the far edge: x
  // -10 with width 650 ends at 640, which leaves 0 with width 640. An empty primary is dropped
  // along with its flag, so the first area left becomes the primary.
  const struct {
    const char* what;
    Areas found;
    Areas arranged;
  } cases[] = {
      {"nothing found: the whole screen", {}, {{0, 0, 1280, 480, true}}},
      {"one monitor", {{0, 0, 1280, 480, false}}, {{0, 0, 1280, 480, true}}},
      {"the primary goes first",
       {{0, 0, 640, 480, false}, {640, 0, 640, 480, true}},
       {{640, 0, 640, 480, true}, {0, 0, 640, 480, false}}},
      {"no primary: the first is",
       {{640, 0, 640, 480, false}, {0, 0, 640, 480, false}},
       {{640, 0, 640, 480, true}, {0, 0, 640, 480, false}}},
      {"a clone is one monitor",
       {{0, 0, 640, 480, false}, {0, 0, 640, 480, true}, {640, 0, 640, 480, false}},
       {{0, 0, 640, 480, true}, {640, 0, 640, 480, false}}},
      {"clipped to the screen",
       {{-10, 0, 650, 500, true}, {640, 0, 700, 480, false}},
       {{0, 0, 640, 480, true}, {640, 0, 640, 480, false}}},
      {"off the screen or empty: dropped",
       {{2000, 0, 640, 480, false}, {0, 0, 0, 480, true}, {0, 0, 640, 480, false}},
       {{0, 0, 640, 480, true}}},
  };
  for (const auto& c : cases) EXPECT_EQ(ArrangeMonitors(c.found, 1280, 480), c.arranged) << c.what;
}

}  // namespace
}  // namespace w16
