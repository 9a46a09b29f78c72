// The configure dialog: the time interval, the ribbon width and the password
// options, written back on OK.
#include "host/host.h"
#include "savers/lumiweave/lumiweave.h"

const char SaverDisplayName[] = "Lumiweave";

namespace {

constexpr int16_t IDC_SPEED = 101;
constexpr int16_t IDC_PWPROTECTED = 108;
constexpr int16_t IDC_SET_PASSWORD = 109;
constexpr int16_t IDC_ABOUT = 111;
constexpr int16_t IDC_RIBBON_WIDTH = 1006;

constexpr char kAboutText[] =
    "Lumiweave\n\n"
    "Three bodies circle one another and weave ribbons of light.\n\n"
    "Written by the Lumiweave developers.";

// Held while the dialog is open.
HWND SetPasswordButton;
HWND OkButton;

// Text that is no unsigned number gives 0, and 0 is what gets stored.
WORD ReadEdit(HWND dialog, int16_t id) {
  BOOL translated;
  return GetDlgItemInt(dialog, id, &translated, FALSE);
}

void ShowPasswordProtection(HWND dialog) {
  CheckDlgButton(dialog, IDC_PWPROTECTED, LumiweaveState.PWProtected);
  EnableWindow(SetPasswordButton, LumiweaveState.PWProtected);
}

BOOL OnCommand(HWND dialog, WPARAM id) {
  LUMIWEAVESTATE& s = LumiweaveState;
  switch (id) {
    case IDOK:
      s.Speed = ReadEdit(dialog, IDC_SPEED);
      s.RibbonWidth = ReadEdit(dialog, IDC_RIBBON_WIDTH);
      s.PWProtected = IsDlgButtonChecked(dialog, IDC_PWPROTECTED);
      WriteProfileNumber(SaverSectionName, "Speed", s.Speed);
      WriteProfileNumber(SaverSectionName, "RibbonWidth", s.RibbonWidth);
      WriteProfileNumber(SaverSectionName, PWProtectedKeyName, s.PWProtected);
      EndDialog(dialog, 1);
      return TRUE;
    case IDCANCEL:
      EndDialog(dialog, 0);
      return TRUE;
    case IDC_PWPROTECTED:
      // The box has toggled itself already; it is set again from the flag
      // (bit 0 flipped), so box, flag and button always agree.
      s.PWProtected = (s.PWProtected & 1) ^ 1;
      ShowPasswordProtection(dialog);
      return FALSE;
    case IDC_SET_PASSWORD:
      RunChangePasswordDialog(dialog, OkButton);
      return FALSE;
    case IDC_ABOUT:
      MessageBox(dialog, kAboutText, SaverDisplayName, MB_OK);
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
  LUMIWEAVESTATE& s = LumiweaveState;
  switch (message) {
    case WM_INITDIALOG:
      LoadSaverStrings();
      ReadLumiweaveSettings();
      SetDlgItemInt(dialog, IDC_SPEED, s.Speed, FALSE);
      SetDlgItemInt(dialog, IDC_RIBBON_WIDTH, s.RibbonWidth, FALSE);
      SendDlgItemMessage(dialog, IDC_PWPROTECTED, BM_SETCHECK, s.PWProtected, 0);
      SetPasswordButton = GetDlgItem(dialog, IDC_SET_PASSWORD);
      EnableWindow(SetPasswordButton, s.PWProtected);
      OkButton = GetDlgItem(dialog, IDOK);
      // True: the focus goes to the first control that takes it.
      return TRUE;
    case WM_COMMAND:
      return OnCommand(dialog, wParam);
  }
  return FALSE;
}

BOOL PrepareConfigureDialog(HINSTANCE /*instance*/) { return 1; }
