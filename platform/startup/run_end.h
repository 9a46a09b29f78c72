// What can end a headless run. On the virtual clock nothing outside the
// program moves unless the run has a limit (W16_RUN) or an input script, so a
// run with neither would tick for ever at full speed; it is refused before it
// starts. A run whose only way out is its script stops once the script has
// been played.
#pragma once

#include <cstddef>
#include <string>

namespace w16 {

enum class HeadlessEnd {
  kRunLimit,     // W16_RUN ends it (or the program does)
  kAfterScript,  // stop when the input script has been played
  kNothing,      // nothing can end it: refuse to start
};

// A run on a display can be ended there; `scriptEvents` is the number of
// events in the loaded input script.
HeadlessEnd HowHeadlessRunEnds(bool onDisplay, bool hasRunLimit, size_t scriptEvents);

// The message for kNothing, naming the settings that would help.
std::string NothingEndsRunMessage();

}  // namespace w16
