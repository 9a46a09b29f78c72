// The configure dialog (template 2003): shows the stored settings, writes
// all of them back on OK, switches password protection and runs the Change
// Password dialog.
#include "host/host.h"
#include "savers/dripfall/dripfall.h"

const char SaverDisplayName[] = "Dripfall";

namespace {

constexpr char kCreditText[] =
    "Dripfall\n\nMelts, smudges and folds whatever is on your screen.\n\n"
    "Written for the w16 screen saver collection.";

// Held while the dialog is open.
HWND SetPasswordButton;
HWND OkButton;

void OnInitDialog(HWND dialog) {
  LoadSaverStrings();
  ReadDripfallSettings();
  ShowSaverSettings(dialog);
  SetPasswordButton = GetDlgItem(dialog, IDC_SET_PASSWORD);
  EnableWindow(SetPasswordButton, DripfallSettings.passwordProtected);
  OkButton = GetDlgItem(dialog, IDOK);
}

// The box has toggled itself already; it is set again from the flag (0 or 1
// since the dialog showed it, its bit 0 flipped), so box, flag and button agree.
void TogglePasswordProtected(HWND dialog) {
  int16_t& flag = DripfallSettings.passwordProtected;
  flag = static_cast<int16_t>(flag ^ 1);
  CheckDlgButton(dialog, IDC_PASSWORD_PROTECTED, static_cast<UINT>(flag));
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
      return TRUE;  // the platform focuses the first tab stop, the speed
    case WM_COMMAND:
      return OnCommand(dialog, wParam);
  }
  return FALSE;
}

BOOL PrepareConfigureDialog(HINSTANCE /*instance*/) { return 1; }
