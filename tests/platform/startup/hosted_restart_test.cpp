/*
 * Checks how a run inside a host's window is replaced by a new one after a resize. ResizeSettle
 * says when the size has stopped changing, CarriedSettings works out what is left of the run limit
 * and where the clock stands, and RestartEnvironment puts those settings and the picture into the
 * new run's environment. Times are passed in as plain millisecond counts, so no test has to wait.
 */
#include "startup/hosted_restart.h"

#include <gtest/gtest.h>

namespace w16 {
namespace {

// An old W16_PICTURE entry is dropped and the new one goes at the end. Names are compared whole,
// up to the equals sign, so W16_PICTURES and XW16_PICTURE survive.
TEST(HostedRestart, TheNewRunSeesThePictureItStartedFrom) {
  const struct {
    const char* what;
    std::vector<std::string> environment;
    std::string picture;
    std::vector<std::string> expected;
  } cases[] = {
      {"no picture to pass keeps everything",
       {"DISPLAY=:1", "W16_PICTURE=/p.png"},
       "",
       {"DISPLAY=:1", "W16_PICTURE=/p.png"}},
      {"the picture is added",
       {"DISPLAY=:1"},
       "/proc/self/fd/5",
       {"DISPLAY=:1", "W16_PICTURE=/proc/self/fd/5"}},
      {"and replaces W16_PICTURE=screen",
       {"W16_PICTURE=screen", "XSCREENSAVER_WINDOW=0x2"},
       "/proc/self/fd/5",
       {"XSCREENSAVER_WINDOW=0x2", "W16_PICTURE=/proc/self/fd/5"}},
      {"a look-alike name stays",
       {"W16_PICTURES=x", "XW16_PICTURE=y"},
       "/f",
       {"W16_PICTURES=x", "XW16_PICTURE=y", "W16_PICTURE=/f"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RestartEnvironment(c.environment, c.picture), c.expected) << c.what;
}

// The run limit loses the time already used: 6000 - 3250 leaves 2750ms. A limit already passed
// becomes 1ms, not zero or a wrapped unsigned number. Past nine digits it changes to whole
// seconds, so 4294966500 ms is written as 4294966s. The epoch moves on by whole seconds, 1000 +
// 3999 / 1000 = 1003, and stops at 2147483647 instead of overflowing.
TEST(HostedRestart, TheNewRunGoesOnWhereTheOldOneWas) {
  const struct {
    const char* what;
    std::optional<uint32_t> runMs;
    std::optional<int32_t> epoch;
    uint32_t now;
    std::vector<std::string> carried;
  } cases[] = {
      {"nothing to carry", std::nullopt, std::nullopt, 3000, {}},
      {"the rest of the run limit", 6000, std::nullopt, 3250, {"W16_RUN=2750ms"}},
      {"a limit already reached ends it at once", 6000, std::nullopt, 6100, {"W16_RUN=1ms"}},
      {"the clock time() counts from", std::nullopt, 1000, 3999, {"W16_EPOCH=1003"}},
      {"both", 10000, -5, 2000, {"W16_RUN=8000ms", "W16_EPOCH=-3"}},
      {"a limit too long for nine digits of ms",
       4'294'967'000,
       std::nullopt,
       500,
       {"W16_RUN=4294966s"}},
      {"time() at its last second",
       std::nullopt,
       2'147'483'000,
       5'000'000,
       {"W16_EPOCH=2147483647"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> carried = CarriedSettings(c.runMs, c.epoch, c.now);
    EXPECT_EQ(carried, c.carried);
  }
  // In place of what the first run was given; the rest stays.
  EXPECT_EQ(RestartEnvironment({"W16_RUN=6s", "DISPLAY=:1", "W16_EPOCH=1000", "W16_RUNS=x"},
                               "/proc/self/fd/5", {"W16_RUN=2750ms", "W16_EPOCH=1003"}),
            (std::vector<std::string>{"DISPLAY=:1", "W16_RUNS=x", "W16_RUN=2750ms",
                                      "W16_EPOCH=1003", "W16_PICTURE=/proc/self/fd/5"}));
}

// Each change starts the wait again, and it is over at exactly kSettleMs after the last one. The
// change at time 0 shows that 0 cannot double as the mark for no change.
TEST(HostedRestart, StartsAgainOnlyOnceTheSizeHasSettled) {
  const struct {
    const char* what;
    std::vector<uint32_t> changes;
    uint32_t now;
    bool settled;
  } cases[] = {
      {"no change", {}, 10000, false},
      {"just changed", {1000}, 1000, false},
      {"a moment short", {1000}, 1000 + ResizeSettle::kSettleMs - 1, false},
      {"settled", {1000}, 1000 + ResizeSettle::kSettleMs, true},
      {"still being dragged", {1000, 1200, 1400}, 1500, false},
      {"dragged, then let go", {1000, 1200, 1400}, 1400 + ResizeSettle::kSettleMs, true},
      {"a change at the very start", {0}, ResizeSettle::kSettleMs, true},
  };
  for (const auto& c : cases) {
    // A fresh object for each case, since it remembers the last change.
    ResizeSettle settle;
    for (uint32_t t : c.changes) settle.Changed(t);
    EXPECT_EQ(settle.Settled(c.now), c.settled) << c.what;
  }
}

}  // namespace
}  // namespace w16
