// The platform's own control classes: "BUTTON", "EDIT" and "STATIC".
#pragma once

#include "w16/w16.h"

namespace w16::user {

LRESULT ButtonWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Presses a button as a click would: an automatic check box toggles, then
// the parent hears BN_CLICKED.
void PressButton(HWND button);
// Tells a control's parent about it (WM_COMMAND with the id and the code).
void Notify(HWND control, WORD code);
// The letter after '&' in a control's text, upper-cased, or 0.
char MnemonicOf(LPCSTR text);

}  // namespace w16::user
