// The saver host shared by both programs: start-up and mode dispatch, the
// saver window's default handling, the configure-dialog launch, the F1 help
// hook, the shared strings and the profile writer. Each saver supplies the
// procedures declared at the end.
#pragma once

#include "w16/windows.h"

// Host state, zero at program start.
extern HINSTANCE SaverInstance;
extern HWND SaverWindow;
extern UINT HelpMessage;  // the registered help message; 0 when there is none
extern HOOKPROC HelpHookInstance;
extern HOOKPROC NextHelpHook;
extern int16_t CursorCaptured;
extern POINT FirstCursorPos;
extern int16_t PasswordPromptOpen;

// The shared strings, filled from string ids 1000 to 1009.
extern char PWProtectedKeyName[22];
extern char ProfileFileName[13];
extern char SharedSectionName[22];
extern char PasswordKeyName[16];
extern char PasswordMismatchText[255];
extern char ChangePasswordCaption[30];
extern char OldPasswordWrongText[255];
extern char SaverSectionName[40];
extern char HelpNoMemoryText[255];
extern char HelpFileName[13];

constexpr UINT IDS_PWPROTECTED_KEY = 1000;
constexpr UINT IDS_PROFILE_FILE = 1001;
constexpr UINT IDS_SHARED_SECTION = 1002;
constexpr UINT IDS_PASSWORD_KEY = 1003;
constexpr UINT IDS_PASSWORD_MISMATCH = 1004;
constexpr UINT IDS_CHANGE_PASSWORD_CAPTION = 1005;
constexpr UINT IDS_OLD_PASSWORD_WRONG = 1006;
constexpr UINT IDS_SAVER_SECTION = 1007;
constexpr UINT IDS_HELP_NO_MEMORY = 1008;
constexpr UINT IDS_HELP_FILE = 1009;

// Dialog templates every program carries.
constexpr WORD DLG_CHANGE_PASSWORD = 2000;
constexpr WORD DLG_GET_PASSWORD = 2001;
constexpr WORD DLG_INVALID_PASSWORD = 2002;
constexpr WORD DLG_SCRNSAVECONFIGURE = 2003;

constexpr UINT SAVER_TIMER_ID = 200;

// Host routines.
BOOL CreateSaverWindow(HINSTANCE instance, HINSTANCE prevInstance, int16_t cmdShow, LPSTR cmdLine);
int16_t RunConfigureDialog(HINSTANCE instance, BOOL ownedByActiveWindow);
LRESULT SaverDefaultProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL AskForPassword(HWND hwnd);
void LoadSaverStrings();
void WriteProfileNumber(LPCSTR section, LPCSTR key, WORD value);
// For the configure dialogs: runs the Change Password dialog over them, then
// moves the focus to their OK button; does nothing without a procedure instance.
void RunChangePasswordDialog(HWND configureDialog, HWND okButton);
// What the configure dialogs show on F1.
inline constexpr char ConfigureHelpText[] = "Insert your call to WinHelp() here.";

// Exported host procedures.
LRESULT HELPMESSAGEFILTERHOOKFUNCTION(int16_t code, WPARAM wParam, LPMSG msg);
LRESULT ARROWCONTROLPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// What each saver supplies.
LRESULT SCREENSAVERPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PrepareConfigureDialog(HINSTANCE instance);
// The saver's display name, "Dripfall" or "Lumiweave".
extern const char SaverDisplayName[];
