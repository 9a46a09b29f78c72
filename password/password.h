// Password protection: the stored form of the password and the three
// password dialogs. The host calls this code and fills what it uses below;
// nothing here calls the host.
#pragma once

#include "w16/w16.h"

constexpr int kPasswordBufferSize = 21;  // 20 characters and the terminator

void ScramblePassword(LPSTR text);
void ScrambleText(LPSTR text);
void MixIfAccepted(BYTE* byte, WORD k);

// Dialog state, program-wide. HelpStarted carries over from one run of the
// Change Password dialog to the next.
extern BOOL HelpStarted;
extern BOOL NoticeShowing;
extern BOOL NoticeDismissed;

// What the host sets before a dialog runs: the registered help message
// (0 when there is none) and the shared strings from the string table
// (host/saver_resources.h), loaded by LoadSaverStrings.
extern UINT HelpMessage;
extern char ProfileFileName[13];
extern char SharedSectionName[22];
extern char PasswordKeyName[16];
extern char PasswordMismatchText[255];
extern char ChangePasswordCaption[30];
extern char OldPasswordWrongText[255];
extern char HelpNoMemoryText[255];
extern char HelpFileName[13];
// The saver's display name, "Dripfall" or "Lumiweave"; each program defines it.
extern const char SaverDisplayName[];
// What the Change Password dialog says when control.ini cannot be written,
// with a password stored and without one.
inline constexpr char PasswordNotSavedText[] =
    "Cannot save the new password in CONTROL.INI. The old password is still in use.\n\n"
    "Make sure the file and its folder can be written to, and then try again.";
inline constexpr char FirstPasswordNotSavedText[] =
    "Cannot save the new password in CONTROL.INI. The screen saver still has no password.\n\n"
    "Make sure the file and its folder can be written to, and then try again.";
// What it says when, with no password stored as it opened, another program
// stored one before OK was chosen.
inline constexpr char PasswordSetMeanwhileText[] =
    "A password was set by another program while this dialog was open. Nothing was changed."
    "\n\nClose this dialog and open it again to change the password.";

BOOL DLGCHANGEPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL DLGGETPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL DLGINVALIDPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
