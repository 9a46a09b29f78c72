// The Change Password dialog: sets, changes or removes the shared password.
// Whether a password was stored when the dialog opened fixes its mode: with
// one, the old password must be given first; without one, only the new
// password and its retype.
#include "password/dialog_ids.h"
#include "password/password.h"

BOOL HelpStarted;

namespace {

HWND OldPasswordField;
HWND NewPasswordField;
HWND RetypeField;
HWND OkButton;
HWND OldPasswordLabel;
HWND NewPasswordLabel;
HWND RetypeLabel;
// What was stored as the dialog opened: it fixes the mode, nothing else.
char StoredSnapshot[kPasswordBufferSize];

bool PasswordIsSet() { return StoredSnapshot[0] != '\0'; }

void EnableNewPasswordFields(BOOL enable) {
  EnableWindow(NewPasswordField, enable);
  EnableWindow(NewPasswordLabel, enable);
  EnableWindow(RetypeField, enable);
  EnableWindow(RetypeLabel, enable);
}

void CloseHelpIfStarted(HWND dialog) {
  if (HelpStarted) WinHelp(dialog, HelpFileName, HELP_QUIT, 0);
}

void ShowStopBox(HWND dialog, LPCSTR text) {
  MessageBox(dialog, text, ChangePasswordCaption, MB_OK | MB_ICONHAND);
}

BOOL InitDialog(HWND dialog) {
  OldPasswordField = GetDlgItem(dialog, IDC_OLD_PASSWORD);
  NewPasswordField = GetDlgItem(dialog, IDC_NEW_PASSWORD);
  RetypeField = GetDlgItem(dialog, IDC_RETYPE_PASSWORD);
  OkButton = GetDlgItem(dialog, IDOK);
  OldPasswordLabel = GetDlgItem(dialog, IDC_OLD_PASSWORD_LABEL);
  NewPasswordLabel = GetDlgItem(dialog, IDC_NEW_PASSWORD_LABEL);
  RetypeLabel = GetDlgItem(dialog, IDC_RETYPE_PASSWORD_LABEL);

  PostMessage(OldPasswordField, EM_LIMITTEXT, kPasswordFieldLimit, 0);
  PostMessage(NewPasswordField, EM_LIMITTEXT, kPasswordFieldLimit, 0);
  PostMessage(RetypeField, EM_LIMITTEXT, kPasswordFieldLimit, 0);

  GetPrivateProfileString(SharedSectionName, PasswordKeyName, "", StoredSnapshot,
                          sizeof StoredSnapshot, ProfileFileName);
  if (PasswordIsSet()) {
    EnableNewPasswordFields(FALSE);
    SetFocus(OldPasswordField);
  } else {
    EnableWindow(OldPasswordField, FALSE);
    EnableWindow(OldPasswordLabel, FALSE);
    SendMessage(dialog, DM_SETDEFID, IDCANCEL, 0);
    EnableWindow(OkButton, FALSE);
    SetFocus(NewPasswordField);
  }
  return 0;  // the focus is placed
}

// The new-password fields follow the old-password field: usable exactly while
// it holds text.
void OldPasswordChanged(HWND dialog) {
  char text[kPasswordBufferSize];
  GetDlgItemText(dialog, IDC_OLD_PASSWORD, text, sizeof text);
  EnableNewPasswordFields(text[0] != '\0' ? TRUE : FALSE);
}

// Without a stored password, OK is usable (and the default) only once a new
// password has been typed.
void NewPasswordChanged(HWND dialog) {
  char text[kPasswordBufferSize];
  GetDlgItemText(dialog, IDC_NEW_PASSWORD, text, sizeof text);
  if (PasswordIsSet()) {
    EnableWindow(OkButton, TRUE);
    return;
  }
  BOOL typed = text[0] != '\0' ? TRUE : FALSE;
  SendMessage(dialog, DM_SETDEFID, typed ? IDOK : IDCANCEL, 0);
  EnableWindow(OkButton, typed);
}

// What is stored now, which another program may have changed since the
// dialog opened.
bool IsStoredPassword(LPCSTR scrambled) {
  char stored[kPasswordBufferSize];
  GetPrivateProfileString(SharedSectionName, PasswordKeyName, "", stored, sizeof stored,
                          ProfileFileName);
  return lstrcmpi(scrambled, stored) == 0;
}

BOOL RefuseOldPassword(HWND dialog) {
  ShowStopBox(dialog, OldPasswordWrongText);
  SetDlgItemText(dialog, IDC_NEW_PASSWORD, "");
  SetDlgItemText(dialog, IDC_RETYPE_PASSWORD, "");
  SetDlgItemText(dialog, IDC_OLD_PASSWORD, "");
  SetFocus(OldPasswordField);
  return 0;
}

BOOL CheckAndStore(HWND dialog) {
  char oldText[kPasswordBufferSize];
  char newText[kPasswordBufferSize];
  char retypeText[kPasswordBufferSize];
  GetDlgItemText(dialog, IDC_OLD_PASSWORD, oldText, sizeof oldText);
  ScramblePassword(oldText);
  GetDlgItemText(dialog, IDC_NEW_PASSWORD, newText, sizeof newText);
  GetDlgItemText(dialog, IDC_RETYPE_PASSWORD, retypeText, sizeof retypeText);

  if (PasswordIsSet() && !IsStoredPassword(oldText)) return RefuseOldPassword(dialog);
  if (lstrcmpi(newText, retypeText) != 0) {
    ShowStopBox(dialog, PasswordMismatchText);
    SetDlgItemText(dialog, IDC_NEW_PASSWORD, "");
    SetDlgItemText(dialog, IDC_RETYPE_PASSWORD, "");
    SetFocus(NewPasswordField);
    return 0;
  }
  // Stored before the dialog ends: a password that cannot be kept is
  // refused at once, so no saver goes on wanting the old one unawares.
  // Another program may have changed the password since the dialog opened:
  // the old one is checked again against what is stored, under the file's
  // lock as the new one is written.
  ScramblePassword(newText);
  int16_t stored = WritePrivateProfileStringIf(
      SharedSectionName, PasswordKeyName, PasswordIsSet() ? oldText : "", newText, ProfileFileName);
  if (stored == PROFILE_CHANGED) {
    if (PasswordIsSet()) return RefuseOldPassword(dialog);
    ShowStopBox(dialog, PasswordSetMeanwhileText);
    return 0;
  }
  if (stored != PROFILE_WRITTEN) {
    ShowStopBox(dialog, PasswordIsSet() ? PasswordNotSavedText : FirstPasswordNotSavedText);
    return 0;
  }
  EndDialog(dialog, 1);
  CloseHelpIfStarted(dialog);
  return 1;
}

BOOL RequestHelp(HWND dialog) {
  HelpStarted = WinHelp(dialog, HelpFileName, HELP_CONTEXT, kPasswordHelpContext);
  if (!HelpStarted) MessageBox(dialog, HelpNoMemoryText, SaverDisplayName, MB_OK);
  return 0;
}

}  // namespace

BOOL DLGCHANGEPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
  if (HelpMessage != 0 && message == HelpMessage) return RequestHelp(dialog);
  switch (message) {
    case WM_INITDIALOG:
      return InitDialog(dialog);
    case WM_COMMAND:
      // Every notification of a field counts; its code is not looked at.
      switch (static_cast<int16_t>(wParam)) {
        case IDC_OLD_PASSWORD:
          OldPasswordChanged(dialog);
          return 0;
        case IDC_NEW_PASSWORD:
          NewPasswordChanged(dialog);
          return 0;
        case IDOK:
          return CheckAndStore(dialog);
        case IDCANCEL:
          EndDialog(dialog, 0);
          CloseHelpIfStarted(dialog);
          return 0;
        case IDC_PASSWORD_HELP:
          return RequestHelp(dialog);
        default:
          return 0;
      }
    default:
      return 0;
  }
}
