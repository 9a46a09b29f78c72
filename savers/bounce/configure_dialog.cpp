// The configure dialog (template 2003): shows the stored settings, writes
// them all back on OK, and sets the password when protection is on.
#include "savers/bounce/bounce.h"

const char SaverDisplayName[] = "Bounce";

namespace {

// Set Password... is there only while the box is ticked.
void ShowPasswordButton(HWND dialog) {
  EnableWindow(GetDlgItem(dialog, IDC_SET_PASSWORD),
               IsDlgButtonChecked(dialog, IDC_PASSWORD_PROTECTED));
}

BOOL OnCommand(HWND dialog, WPARAM id) {
  switch (id) {
    case IDOK:
      SaveSettingsAndEnd(dialog);
      return TRUE;
    case IDCANCEL:
      EndDialog(dialog, 0);
      return TRUE;
    case IDC_PASSWORD_PROTECTED:
      ShowPasswordButton(dialog);
      return FALSE;
    case IDC_SET_PASSWORD:
      RunChangePasswordDialog(dialog, GetDlgItem(dialog, IDOK));
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

BOOL SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
  if (HelpMessage != 0 && message == HelpMessage) {
    MessageBox(dialog, ConfigureHelpText, SaverDisplayName, MB_OK);
    return FALSE;
  }
  switch (message) {
    case WM_INITDIALOG:
      LoadSaverStrings();
      ReadSaverSettings();
      ShowSaverSettings(dialog);
      ShowPasswordButton(dialog);
      return TRUE;  // the platform focuses the first tab stop
    case WM_COMMAND:
      return OnCommand(dialog, wParam);
    default:
      return FALSE;
  }
}

BOOL PrepareConfigureDialog(HINSTANCE /*instance*/) { return 1; }
