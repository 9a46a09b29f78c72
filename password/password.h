// Password protection: the stored form of the password and the three
// password dialogs.
#pragma once

#include "w16/windows.h"

constexpr int kPasswordBufferSize = 21;  // 20 characters and the terminator

void ScramblePassword(LPSTR text);
void ScrambleText(LPSTR text);
void MixIfAccepted(BYTE* byte, WORD k);

// Dialog state, program-wide. HelpStarted carries over from one run of the
// Change Password dialog to the next.
extern BOOL HelpStarted;
extern BOOL NoticeShowing;
extern BOOL NoticeDismissed;

BOOL DLGCHANGEPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL DLGGETPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL DLGINVALIDPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
