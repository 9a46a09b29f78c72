// The password prompt of a running saver: one try, centred on the screen.
// While the incorrect-password notice is not up, the prompt keeps the
// activation and cannot be closed or left through its system menu.
#include "password/dialog_ids.h"
#include "password/password.h"

// True while the notice's modal loop runs. The prompt's activation and system command handling
// read it to decide whether to let the activation go.
BOOL NoticeShowing;

namespace {

void CentreOnScreen(HWND dialog) {
  RECT r;
  GetWindowRect(dialog, &r);
  int16_t screenWidth = GetSystemMetrics(SM_CXSCREEN);
  int16_t screenHeight = GetSystemMetrics(SM_CYSCREEN);
  // r.left - r.right is the width negated, so half of it is added to the middle of the screen. On
  // a screen 640 wide, a dialog 340 wide gets 320 + -170 = 150, which leaves 150 on both sides.
  int16_t left = static_cast<int16_t>(screenWidth / 2 + static_cast<int16_t>(r.left - r.right) / 2);
  int16_t top = static_cast<int16_t>(screenHeight / 2 + static_cast<int16_t>(r.top - r.bottom) / 2);
  MoveWindow(dialog, left, top, static_cast<int16_t>(r.right - r.left),
             static_cast<int16_t>(r.bottom - r.top), FALSE);
}

BOOL InitPrompt(HWND dialog) {
  SendDlgItemMessage(dialog, IDC_DIALOG_ICON, STM_SETICON, LoadIcon(0, IDI_EXCLAMATION), 0);
  SetWindowText(dialog, SaverDisplayName);
  // Moved before ShowWindow, so that the prompt first appears in its final place.
  CentreOnScreen(dialog);
  PostMessage(GetDlgItem(dialog, IDC_PROMPT_PASSWORD), EM_LIMITTEXT, kPasswordFieldLimit, 0);
  ShowWindow(dialog, SW_SHOWNORMAL);
  EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED);
  return TRUE;  // the focus goes to the password field
}

BOOL Cancel(HWND dialog) {
  // TRUE puts the default system menu back, which undoes the greyed Close item from InitPrompt.
  GetSystemMenu(dialog, TRUE);
  // The dialog's result is 0 for a cancelled or wrong try and 1 for a match.
  EndDialog(dialog, 0);
  return 0;
}

void ShowNotice(HWND dialog, HINSTANCE instance) {
  // Set before DialogBox, because opening the notice deactivates the prompt, and the prompt would
  // otherwise refuse that.
  NoticeShowing = TRUE;
  DLGPROC notice = MakeProcInstance(DLGINVALIDPASSWORD, instance);
  if (notice) {
    DialogBox(instance, MAKEINTRESOURCE(DLG_INVALID_PASSWORD), dialog, notice);
    FreeProcInstance(notice);
  }
  // DialogBox returns once the notice has ended, and from here the prompt holds on to the
  // activation again.
  NoticeShowing = FALSE;
}

BOOL CheckPassword(HWND dialog, HINSTANCE instance) {
  char typed[kPasswordBufferSize];
  char stored[kPasswordBufferSize];
  GetDlgItemText(dialog, IDC_PROMPT_PASSWORD, typed, sizeof typed);
  GetPrivateProfileString(SharedSectionName, PasswordKeyName, "", stored, sizeof stored,
                          ProfileFileName);
  // The profile holds the scrambled form, so the typed text is scrambled in place and the two
  // scrambled forms are compared.
  ScramblePassword(typed);
  if (lstrcmpi(stored, typed) == 0) {
    EndDialog(dialog, 1);
    return TRUE;
  }
  ShowNotice(dialog, instance);
  // A wrong password ends the prompt as Cancel does, after the notice has closed.
  return Cancel(dialog);
}

BOOL SystemCommand(WPARAM command) {
  switch (command) {
    case SC_NEXTWINDOW:
    case SC_PREVWINDOW:
      // A nonzero return marks the command as handled, so the window switch does not happen. While
      // the notice is up the command goes through to the default handling.
      return NoticeShowing ? FALSE : TRUE;
    case SC_CLOSE:
    case SC_TASKLIST:
    case SC_HOTKEY:
      return 1;
    default:
      return 0;
  }
}

}  // namespace

BOOL DLGGETPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
  HINSTANCE instance = static_cast<HINSTANCE>(GetWindowWord(dialog, GWW_HINSTANCE));
  switch (message) {
    case WM_INITDIALOG:
      return InitPrompt(dialog);
    case WM_COMMAND:
      switch (static_cast<int16_t>(wParam)) {
        case IDOK:
          return CheckPassword(dialog, instance);
        case IDCANCEL:
          return Cancel(dialog);
        default:
          return 0;
      }
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE:
      // Handling the deactivation keeps it from happening, except while the
      // notice needs the activation.
      return wParam == 0 && !NoticeShowing ? TRUE : FALSE;
    case WM_SYSCOMMAND:
      return SystemCommand(wParam);
    default:
      return 0;
  }
}
