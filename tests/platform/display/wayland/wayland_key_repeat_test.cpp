/*
 * Plays scripted sequences of key presses, releases and polls against KeyRepeat on a made-up
 * clock, so no compositor and no waiting are needed. Each table row sets a rate and a delay, then
 * lists steps in rising time. After each step the test checks both the key that repeats and the
 * time the next repeat falls due, since a later step builds on the state the earlier ones left.
 */
#include "display/wayland/wayland_key_repeat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/backend.h"

namespace w16::wayland {
namespace {

constexpr uint32_t kA = 38, kB = 56;

// One step of a held key's life: at `at` ms, what happens, and the key the
// repeat then gives (0: none) and when the next falls due.
struct Step {
  uint32_t at;
  enum { kPress, kPressNoRepeat, kRelease, kPoll } what;
  // Poll steps put 0 here, as Due takes only the time.
  uint32_t code;
  uint32_t repeated;
  uint32_t next;
};

TEST(WaylandKeyRepeat, AHeldKeyRepeatsAtTheCompositorsRateAfterItsDelay) {
  const struct {
    const char* what;
    int32_t rate, delay;
    std::vector<Step> steps;
  } cases[] = {
      {"held: the delay, then every 40 ms",
       25,
       600,
       {{0, Step::kPress, kA, 0, 600},
        {599, Step::kPoll, 0, 0, 600},
        {600, Step::kPoll, 0, kA, 640},
        {640, Step::kPoll, 0, kA, 680},
        {650, Step::kPoll, 0, 0, 680}}},
      {"a late repeat is one, not a backlog",
       25,
       600,
       {{0, Step::kPress, kA, 0, 600},
        {1000, Step::kPoll, 0, kA, 1040},
        {1039, Step::kPoll, 0, 0, 1040}}},
      {"released: no more",
       25,
       600,
       {{0, Step::kPress, kA, 0, 600},
        {300, Step::kRelease, kA, 0, kForever},
        {700, Step::kPoll, 0, 0, kForever}}},
      {"the last key pressed repeats; another's release leaves it",
       10,
       200,
       {{0, Step::kPress, kA, 0, 200},
        {100, Step::kPress, kB, 0, 300},
        {150, Step::kRelease, kA, 0, 300},
        {300, Step::kPoll, 0, kB, 400}}},
      {"a key the keymap does not repeat (a modifier) leaves the held one",
       10,
       200,
       {{0, Step::kPress, kA, 0, 200},
        {100, Step::kPressNoRepeat, kB, 0, 200},
        {200, Step::kPoll, 0, kA, 300}}},
      {"rate 0: nothing repeats",
       0,
       600,
       {{0, Step::kPress, kA, 0, kForever}, {5000, Step::kPoll, 0, 0, kForever}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    KeyRepeat repeat;
    // The rate is in repeats a second and the delay in ms: 25 gives 1000 / 25 = 40 ms between
    // repeats. With a press at 0 and a delay of 600, the poll at 600 repeats and moves the next to
    // 640; a late poll at 1000 moves it to 1040, counted from the poll.
    repeat.SetRate(c.rate, c.delay);
    for (const Step& s : c.steps) {
      SCOPED_TRACE(s.at);
      // Stays 0 for presses and releases, so their rows must expect 0.
      uint32_t repeated = 0;
      switch (s.what) {
        case Step::kPress:
          repeat.Pressed(s.code, true, s.at);
          break;
        case Step::kPressNoRepeat:
          repeat.Pressed(s.code, false, s.at);
          break;
        case Step::kRelease:
          repeat.Released(s.code);
          break;
        case Step::kPoll:
          repeated = repeat.Due(s.at);
          break;
      }
      EXPECT_EQ(repeated, s.repeated);
      EXPECT_EQ(repeat.Next(), s.next);
    }
  }
}

}  // namespace
}  // namespace w16::wayland
