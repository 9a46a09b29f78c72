// The one place that decides what the command line asks for: the setting
// options are taken off it, and what is left must be a switch. The
// platform asks before it sets up the display, WinMain before it runs.
#include "host/host.h"

namespace {

bool IsSwitch(LPCSTR commandLine, LPCSTR letter) {
  char slash[3] = {'/', letter[0], '\0'};
  char dash[3] = {'-', letter[0], '\0'};
  return lstrcmpi(commandLine, slash) == 0 || lstrcmpi(commandLine, dash) == 0 ||
         lstrcmpi(commandLine, letter) == 0;
}

}  // namespace

W16RUNMODE ChooseRunMode(LPSTR commandLine, LPSTR message, int16_t messageSize) {
  if (message && messageSize > 0) message[0] = '\0';
  char problem[160];
  if (!TakeSaverOptions(commandLine, problem, sizeof problem)) {
    if (message && messageSize > 0) {
      char text[220];
      wsprintf(text, "%s: %s", SaverDisplayName, static_cast<LPCSTR>(problem));
      int16_t n = 0;
      for (; text[n] && n < messageSize - 1; ++n) message[n] = text[n];
      message[n] = '\0';
    }
    return W16RUN_REFUSED;
  }
  LPCSTR line = commandLine ? commandLine : "";
  if (IsSwitch(line, "s")) return W16RUN_SAVER;
  return IsSwitch(line, "c") ? W16RUN_CONFIGURE_OWNED : W16RUN_CONFIGURE;
}
