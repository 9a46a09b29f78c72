// The configure dialog (template 2003): shows the stored settings, writes
// all of them back on OK, switches password protection and runs the Change
// Password dialog.
#include "host/host.h"
#include "savers/dripfall/dripfall.h"

const char SaverDisplayName[] = "Dripfall";

namespace {

constexpr int16_t IDC_SPEED = 101;
constexpr int16_t IDC_PASSWORD_PROTECTED = 108;
constexpr int16_t IDC_SET_PASSWORD = 109;
constexpr int16_t IDC_ABOUT = 111;
constexpr int16_t IDC_MELT = 1007;
constexpr int16_t IDC_QUARTER = 1009;
constexpr int16_t IDC_VERTICAL = 1011;
constexpr int16_t IDC_HORIZONTAL = 1012;
constexpr int16_t IDC_BLOCK_WIDTH = 1014;
constexpr int16_t IDC_BLOCK_HEIGHT = 1016;
constexpr int16_t IDC_WOBBLE = 1022;

constexpr char kCreditText[] =
    "Dripfall\n\nMelts, smudges and folds whatever is on your screen.\n\n"
    "Written for the w16 screen saver collection.";

HWND SetPasswordButton;
HWND OkButton;

int16_t ReadNumber(HWND dialog, int16_t id) {
  return static_cast<int16_t>(GetDlgItemInt(dialog, id, nullptr, FALSE));
}

int16_t ReadCheck(HWND dialog, int16_t id) {
  return static_cast<int16_t>(IsDlgButtonChecked(dialog, id));
}

void OnInitDialog(HWND dialog) {
  const DRIPFALLSETTINGS& s = DripfallSettings;
  LoadSaverStrings();
  LoadDripfallSettings();
  SetDlgItemInt(dialog, IDC_SPEED, static_cast<UINT>(s.speed), FALSE);
  SetDlgItemInt(dialog, IDC_BLOCK_WIDTH, static_cast<UINT>(s.blockWidth), FALSE);
  SetDlgItemInt(dialog, IDC_BLOCK_HEIGHT, static_cast<UINT>(s.blockHeight), FALSE);
  SendDlgItemMessage(dialog, IDC_PASSWORD_PROTECTED, BM_SETCHECK,
                     static_cast<WPARAM>(s.passwordProtected), 0);
  CheckDlgButton(dialog, IDC_MELT, static_cast<UINT>(s.melt));
  CheckDlgButton(dialog, IDC_WOBBLE, static_cast<UINT>(s.wobble));
  CheckDlgButton(dialog, IDC_QUARTER, static_cast<UINT>(s.quarter));
  CheckDlgButton(dialog, IDC_VERTICAL, static_cast<UINT>(s.verticalSplit));
  CheckDlgButton(dialog, IDC_HORIZONTAL, static_cast<UINT>(s.horizontalSplit));
  SetPasswordButton = GetDlgItem(dialog, IDC_SET_PASSWORD);
  EnableWindow(SetPasswordButton, s.passwordProtected != 0);
  OkButton = GetDlgItem(dialog, IDOK);
}

void WriteSetting(LPCSTR key, int16_t value) {
  WriteProfileNumber(SaverSectionName, key, static_cast<WORD>(value));
}

void OnOk(HWND dialog) {
  DRIPFALLSETTINGS& s = DripfallSettings;
  s.speed = ReadNumber(dialog, IDC_SPEED);
  s.blockWidth = ReadNumber(dialog, IDC_BLOCK_WIDTH);
  s.blockHeight = ReadNumber(dialog, IDC_BLOCK_HEIGHT);
  s.passwordProtected = ReadCheck(dialog, IDC_PASSWORD_PROTECTED);
  s.wobble = ReadCheck(dialog, IDC_WOBBLE);
  s.melt = ReadCheck(dialog, IDC_MELT);
  s.quarter = ReadCheck(dialog, IDC_QUARTER);
  s.verticalSplit = ReadCheck(dialog, IDC_VERTICAL);
  s.horizontalSplit = ReadCheck(dialog, IDC_HORIZONTAL);
  WriteSetting("speed", s.speed);
  WriteSetting("BlockWidth", s.blockWidth);
  WriteSetting("BlockHeight", s.blockHeight);
  WriteSetting(PWProtectedKeyName, s.passwordProtected);
  WriteSetting("Wobble", s.wobble);
  WriteSetting("Melt", s.melt);
  WriteSetting("Quarter", s.quarter);
  WriteSetting("Vertical", s.verticalSplit);
  WriteSetting("Horizontal", s.horizontalSplit);
  EndDialog(dialog, 1);
}

void TogglePasswordProtected(HWND dialog) {
  DRIPFALLSETTINGS& s = DripfallSettings;
  s.passwordProtected = static_cast<int16_t>(s.passwordProtected ^ 1);
  CheckDlgButton(dialog, IDC_PASSWORD_PROTECTED, static_cast<UINT>(s.passwordProtected));
  EnableWindow(SetPasswordButton, s.passwordProtected != 0);
}

}  // namespace

BOOL PrepareConfigureDialog(HINSTANCE) { return 1; }

BOOL SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (HelpMessage != 0 && message == HelpMessage) {
    MessageBox(dialog, ConfigureHelpText, SaverDisplayName, MB_OK);
    return FALSE;
  }
  switch (message) {
    case WM_INITDIALOG:
      OnInitDialog(dialog);
      return TRUE;  // the platform focuses the first tab stop, the speed
    case WM_COMMAND:
      switch (wParam) {
        case IDOK:
          OnOk(dialog);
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
  return FALSE;
}
