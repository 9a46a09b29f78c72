// The saver host shared by both programs: start-up and mode dispatch, the
// saver window's default handling, the configure-dialog launch, the F1 help
// hook, the shared strings and the profile writer. Each saver supplies the
// procedures declared at the end.
#pragma once

#include "password/dialog_ids.h"
#include "password/password.h"
#include "w16/w16.h"

// Host state, zero at program start.
extern HINSTANCE SaverInstance;
extern HWND SaverWindow;
extern HOOKPROC HelpHookInstance;
extern HOOKPROC NextHelpHook;
extern int16_t CursorCaptured;
extern POINT FirstCursorPos;
extern int16_t PasswordPromptOpen;

// The shared strings, filled from string ids 1000 to 1009; those the
// password dialogs use are declared in password/password.h.
extern char PWProtectedKeyName[22];
extern char SaverSectionName[40];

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
// (2000 to 2002, the password dialogs, are in password/dialog_ids.h.)
constexpr WORD DLG_SCRNSAVECONFIGURE = 2003;

constexpr UINT SAVER_TIMER_ID = 200;

// A saver's settings, one row each: the key in the saver section and its
// value when absent, the 16-bit field the saver keeps it in, the configure
// dialog's control that shows it, and the command-line option ("speed" for
// --speed) that overrides it for one run; null for none. A number takes
// 0 to `highest`, the most its edit field lets the user type; a check box
// shows every nonzero value ticked and is stored as 0 or 1.
enum SETTINGCONTROL : int16_t { SETTING_NUMBER, SETTING_CHECK_BOX };
struct SAVERSETTING {
  LPCSTR key;
  WORD defaultValue;
  WORD* field;
  int16_t controlId;
  SETTINGCONTROL control;
  LPCSTR option;
  WORD highest;
};
// A saver's field, signed or not: both forms of a 16-bit number share their bits.
inline WORD* SettingField(WORD& field) { return &field; }
inline WORD* SettingField(int16_t& field) { return reinterpret_cast<WORD*>(&field); }

// Host routines.
BOOL CreateSaverWindow(HINSTANCE instance, HINSTANCE prevInstance, int16_t cmdShow, LPSTR cmdLine);
int16_t RunConfigureDialog(HINSTANCE instance, BOOL ownedByActiveWindow);
LRESULT SaverDefaultProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL AskForPassword(HWND hwnd);
void LoadSaverStrings();
BOOL WriteProfileNumber(LPCSTR section, LPCSTR key, WORD value);  // 0 when not written

// The saver's settings table (SaverSettings) in use: read from and written
// to the saver section in table order, shown in and taken from the
// configure dialog. Writing stops at the first key that cannot be written
// and returns 0.
void ReadSaverSettings();
BOOL WriteSaverSettings();
void ShowSaverSettings(HWND dialog);
void TakeSaverSettings(HWND dialog);
// The command line's setting options: TakeSaverOptions takes them off the
// command line (which is left as it was when there are none) and keeps them;
// on a bad one it returns 0 and says why in `error`. ApplySaverOptions puts
// the kept values over what ReadSaverSettings read, for the run only.
// "--defaults" among them (what a screen saver host's runs get) puts each
// setting that has an option and is not given at its default instead, so
// that what runs is what the host's settings panel shows: such a panel
// passes only the values it changed from the defaults.
BOOL TakeSaverOptions(LPSTR commandLine, LPSTR error, int16_t errorSize);
void ApplySaverOptions();
// The configure dialogs' OK: the settings taken from the dialog and written;
// when they cannot be, a message box says so and the dialog stays open.
void SaveSettingsAndEnd(HWND dialog);
// For the configure dialogs: runs the Change Password dialog over them, then
// moves the focus to their OK button; does nothing without a procedure instance.
void RunChangePasswordDialog(HWND configureDialog, HWND okButton);
// What the configure dialogs show on F1.
inline constexpr char ConfigureHelpText[] = "Insert your call to WinHelp() here.";
// What a dialog shows when control.ini cannot be written.
inline constexpr char SettingsNotSavedText[] =
    "Cannot save your settings in CONTROL.INI.\n\n"
    "Make sure the file and its folder can be written to, and then try again.";

// Exported host procedures.
LRESULT HELPMESSAGEFILTERHOOKFUNCTION(int16_t code, WPARAM wParam, LPMSG msg);
LRESULT ARROWCONTROLPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// What each saver supplies.
LRESULT SCREENSAVERPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PrepareConfigureDialog(HINSTANCE instance);
// The saver's display name (password/password.h declares it).
// The saver's settings, ended by a row whose key is null.
extern const SAVERSETTING SaverSettings[];
