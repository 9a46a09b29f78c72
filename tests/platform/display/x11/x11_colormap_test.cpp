/*
 * Covers two separate parts of the colormap handling: ColormapTakes, which decides from the times
 * of past takes whether to put the colormap back, and ResolveColormapSetting, which reads the
 * setting's text. Times are passed in as plain numbers, so the two-second window is tested without
 * waiting.
 */
#include <gtest/gtest.h>

#include <vector>

// After gtest, whose names Xlib's macros (None, Bool) would break.
#include "display/x11/x11_colormap.h"

namespace w16::x11 {
namespace {

constexpr int64_t kSecond = 1'000'000;

// Each case: the times (us) the colormap was taken, and whether the last take
// is still answered by putting it back.
TEST(X11ColormapTakes, PutsBackUntilTakenTooOftenInTheWindow) {
  const struct {
    const char* what;
    std::vector<int64_t> takes;
    // Eight takes inside two seconds are put back and a ninth is not. With the first at 0, a ninth
    // at 1,999,999 is refused, but at 2,000,000 the first has left the window and it is put back.
    bool putBack;
  } cases[] = {
      {"the first take", {0}, true},
      {"eight takes in a second", {0, 1, 2, 3, 4, 5, 6, 7}, true},
      {"the ninth inside two seconds", {0, 1, 2, 3, 4, 5, 6, 7, 2 * kSecond - 1}, false},
      {"the ninth just after two seconds", {0, 1, 2, 3, 4, 5, 6, 7, 2 * kSecond}, true},
      {"a take every second for ever",
       {0, kSecond, 2 * kSecond, 3 * kSecond, 4 * kSecond, 5 * kSecond, 6 * kSecond, 7 * kSecond,
        8 * kSecond, 9 * kSecond, 10 * kSecond},
       true},
      {"nine in a burst long after a quiet start",
       {0, 10 * kSecond, 10 * kSecond + 1, 10 * kSecond + 2, 10 * kSecond + 3, 10 * kSecond + 4,
        10 * kSecond + 5, 10 * kSecond + 6, 10 * kSecond + 7, 10 * kSecond + 8},
       false},
  };
  for (const auto& c : cases) {
    ColormapTakes takes;
    bool last = false;
    for (size_t i = 0; i < c.takes.size(); ++i) {
      last = takes.PutBack(c.takes[i]);
      // Every take before the last must be put back, so a refusal that comes too early fails here
      // and not as a wrong final answer.
      if (i + 1 < c.takes.size()) {
        ASSERT_TRUE(last) << c.what << ": take " << i;
      }
    }
    EXPECT_EQ(last, c.putBack) << c.what;
  }
}

TEST(X11ColormapSetting, AutoOrOffAndNothingElse) {
  const struct {
    const char* env;
    bool ok, allowed;
  } cases[] = {{nullptr, true, true}, {"", true, true},     {"auto", true, true},
               {"off", true, false},  {"on", false, false}, {"OFF", false, false},
               {"off ", false, false}};
  for (const auto& c : cases) {
    // Starts as the opposite of the expected value, so a call that succeeds without setting it
    // fails.
    bool allowed = !c.allowed;
    std::string error;
    EXPECT_EQ(ResolveColormapSetting(c.env, &allowed, &error), c.ok) << (c.env ? c.env : "(unset)");
    if (c.ok) {
      EXPECT_EQ(allowed, c.allowed) << c.env;
    } else {
      // A refused value must give an error that names the variable.
      EXPECT_NE(error.find("W16_COLORMAP"), std::string::npos) << error;
    }
  }
}

}  // namespace
}  // namespace w16::x11
