// F1 in any dialog of the program becomes the help message, posted to the
// dialog window itself.
#include "host/host.h"

LRESULT HELPMESSAGEFILTERHOOKFUNCTION(int16_t code, WPARAM wParam, LPMSG msg) {
  if (code < 0) return DefHookProc(code, wParam, msg, &NextHelpHook);
  if (code > 0) return 0;
  if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_F1) {
    // With no window to start from there is no dialog to tell; the key is
    // still consumed.
    HWND window = msg->hwnd;
    while (window && (GetWindowLong(window, GWL_STYLE) & WS_CHILD)) {
      HWND parent = static_cast<HWND>(GetWindowWord(window, GWW_HWNDPARENT));
      if (!parent) break;
      window = parent;
    }
    if (window) PostMessage(window, HelpMessage, 0, 0);
    return 1;
  }
  return DefHookProc(code, wParam, msg, &NextHelpHook);
}
