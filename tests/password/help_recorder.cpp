/*
 * Replaces WinHelp for the tests: each call is appended to one shared list, and a shared flag
 * answers commands other than HELP_QUIT, until ResetHelpRecorder empties the list and lowers the
 * flag.
 */
#include "password/help_recorder.h"

namespace w16::testing {

std::vector<HelpCall>& HelpCalls() {
  static std::vector<HelpCall> calls;
  return calls;
}

bool& HelpViewerStarts() {
  static bool starts = false;
  return starts;
}

void ResetHelpRecorder() {
  HelpCalls().clear();
  HelpViewerStarts() = false;
}

}  // namespace w16::testing

BOOL WinHelp(HWND /*hwnd*/, LPCSTR helpFile, UINT command, DWORD data) {
  using namespace w16::testing;
  HelpCalls().push_back(HelpCall{helpFile ? helpFile : "", command, data});
  if (command == HELP_QUIT) return TRUE;
  return HelpViewerStarts() ? TRUE : FALSE;
}
