// Where no host can give a window of a new size and no process can start
// again (the page), a resize is followed on the same screen.
#include "startup/hosted_restart.h"

namespace w16 {

// No new run follows this one, so nothing is carried to it.
std::vector<std::string> CarriedSettings(std::optional<uint32_t> /*runMs*/,
                                         std::optional<int32_t> /*epoch*/, uint32_t /*nowMs*/) {
  return {};
}

void RestartProgram(char** /*argv*/, const RgbImage* /*picture*/,
                    const std::vector<std::string>& /*carried*/, std::string* error) {
  *error = "this build cannot start the program again";
}

}  // namespace w16
