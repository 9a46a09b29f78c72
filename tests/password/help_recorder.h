// The help viewer lies outside the programs, so host_tests links this
// recording WinHelp in place of the platform's: it keeps every request and
// reports a start as the test asks.
#pragma once

#include <string>
#include <vector>

#include "w16/w16.h"

namespace w16::testing {

struct HelpCall {
  std::string file;
  UINT command;
  DWORD data;
};

std::vector<HelpCall>& HelpCalls();
// Whether HELP_CONTEXT starts the viewer; HELP_QUIT always succeeds.
bool& HelpViewerStarts();
void ResetHelpRecorder();

}  // namespace w16::testing
