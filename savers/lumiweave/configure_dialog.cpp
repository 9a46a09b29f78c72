// The configure dialog (template 2003): the time interval, the ribbon width
// and the password options, written back on OK; it switches password
// protection and runs the Change Password dialog.
#include "host/host.h"
#include "savers/lumiweave/lumiweave.h"

const char SaverDisplayName[] = "Lumiweave";

namespace {

constexpr char kCreditText[] =
    "Lumiweave\n\n"
    "Three bodies circle one another and weave ribbons of light.\n\n"
    "Written by the Lumiweave developers.";

// Held while the dialog is open.
HWND SetPasswordButton;
HWND OkButton;

void OnInitDialog(HWND dialog) {
  LoadSaverStrings();
  ReadLumiweaveSettings();
  ShowSaverSettings(dialog);
  SetPasswordButton = GetDlgItem(dialog, IDC_SET_PASSWORD);
  EnableWindow(SetPasswordButton, LumiweaveState.PWProtected);
  OkButton = GetDlgItem(dialog, IDOK);
}

// The box has toggled itself already; it is set again from the flag (0 or 1
// since the dialog showed it, its bit 0 flipped), so box, flag and button agree.
void TogglePasswordProtected(HWND dialog) {
  WORD& flag = LumiweaveState.PWProtected;
  flag = static_cast<WORD>(flag ^ 1);
  CheckDlgButton(dialog, IDC_PASSWORD_PROTECTED, flag);
  EnableWindow(SetPasswordButton, flag);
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
      TogglePasswordProtected(dialog);
      return FALSE;
    case IDC_SET_PASSWORD:
      RunChangePasswordDialog(dialog, OkButton);
      return FALSE;
    case IDC_ABOUT:
      MessageBox(dialog, kCreditText, SaverDisplayName, MB_OK);
      return FALSE;
  }
  return FALSE;
}

}  // namespace

BOOL SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
  if (HelpMessage != 0 && message == HelpMessage) {
    MessageBox(dialog, ConfigureHelpText, SaverDisplayName, MB_OK);
    return FALSE;
  }
  switch (message) {
    case WM_INITDIALOG:
      OnInitDialog(dialog);
      return TRUE;  // the platform focuses the first tab stop, the time interval
    case WM_COMMAND:
      return OnCommand(dialog, wParam);
  }
  return FALSE;
}

BOOL PrepareConfigureDialog(HINSTANCE /*instance*/) { return 1; }
