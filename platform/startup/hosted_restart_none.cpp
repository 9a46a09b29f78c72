// Where no host can give a window of a new size and no process can start
// again (the page), a resize is followed on the same screen.
#include "startup/hosted_restart.h"

namespace w16 {

void RestartProgram(char** /*argv*/, const RgbImage* /*picture*/,
                    const std::vector<std::string>& /*carried*/, std::string* error) {
  *error = "this build cannot start the program again";
}

}  // namespace w16
