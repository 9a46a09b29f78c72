// Dialogs made from templates and run modally; shared by message boxes.
#pragma once

#include "user/window.h"

namespace w16::user {

constexpr const char* kDialogClass = "#32770";

// The dialog base units (average character width and height in pixels) of a
// template's font.
void DialogBaseUnits(LPCSTR fontName, WORD pointSize, int* baseX, int* baseY);

// Creates the dialog window and its controls from a template, sends
// WM_INITDIALOG and places the focus; 0 on failure.
HWND CreateDialogFromTemplate(HINSTANCE instance, const W16DLGTEMPLATE& t, HWND owner, DLGPROC proc,
                              LPARAM initParam);

// The modal loop that dialogs and message boxes share: runs until the dialog
// ends, calling the message-filter hook with `filterCode` for every message.
int16_t RunModalLoop(HWND dialog, HWND owner, int16_t filterCode);

// Puts the focus on a control of the dialog as the keyboard does: an edit
// field gets all its text selected, and the dialog remembers the control.
void SetDialogFocus(HWND dialog, HWND control);

LRESULT DialogWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace w16::user
