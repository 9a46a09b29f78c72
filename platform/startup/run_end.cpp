/*
 * Decides how a headless run can end and words the refusal.
 */
#include "startup/run_end.h"

namespace w16 {

HeadlessEnd HowHeadlessRunEnds(bool onDisplay, bool hasRunLimit, size_t scriptEvents) {
  // A limit outranks the script: with W16_RUN set and 5 events the result is kRunLimit, so playing
  // the last event does not stop the run.
  if (onDisplay || hasRunLimit) return HeadlessEnd::kRunLimit;
  return scriptEvents > 0 ? HeadlessEnd::kAfterScript : HeadlessEnd::kNothing;
}

std::string NothingEndsRunMessage() {
  return "no display to show the program on (DISPLAY is not set, or W16_DISPLAY=headless), "
         "and headless nothing could ever end this run; set DISPLAY to run it on X11, "
         "W16_RUN (for example W16_RUN=30s) to run it headless for that long, or W16_INPUT "
         "to an input script";
}

}  // namespace w16
