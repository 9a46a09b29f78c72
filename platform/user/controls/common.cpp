/*
 * Lets controls report to their parent, presses buttons from code, and finds mnemonic letters.
 */
#include <cctype>

#include "user/controls/controls.h"
#include "user/window.h"

namespace w16::user {

void Notify(HWND control, WORD code) {
  HWND parent = GetParent(control);
  if (parent)
    SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(control)),
                MAKELPARAM(control, code));
}

void PressButton(HWND button) {
  Window* w = FindWindow(button);
  if (!w || (w->style & WS_DISABLED)) return;
  // The toggle comes before the notice, so a parent that asks for the state on BN_CLICKED gets the
  // new one.
  if ((w->style & 0x0F) == BS_AUTOCHECKBOX)
    SendMessage(button, BM_SETCHECK, SendMessage(button, BM_GETCHECK, 0, 0) ? 0 : 1, 0);
  Notify(button, BN_CLICKED);
}

char MnemonicOf(LPCSTR text) {
  if (!text) return 0;
  for (const char* p = text; *p; ++p) {
    if (*p != '&') continue;
    // A doubled '&' is a literal one: "A && &b" gives 'B'.
    if (p[1] == '&') {
      ++p;
      continue;
    }
    return static_cast<char>(std::toupper(static_cast<unsigned char>(p[1])));
  }
  return 0;
}

}  // namespace w16::user
