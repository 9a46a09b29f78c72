// The test saver's procedures: a window procedure that never paints, and a
// configure dialog with a name field, "Set Password..." and help on F1.
#include "test_saver.h"

#include "host/host.h"
#include "password/password.h"

namespace test_saver {

BOOL PrepareResult = 1;
WORD Count;
WORD Flag;
int ConfigureRuns = 0;
HWND ConfigureOwner = 0;

void Reset() {
  PrepareResult = 1;
  ConfigureRuns = 0;
  ConfigureOwner = 0;
  Count = 0;
  Flag = 0;
}

namespace {

void RunChangePassword(HWND dialog) {
  DLGPROC proc = MakeProcInstance(DLGCHANGEPASSWORD, SaverInstance);
  if (!proc) return;
  DialogBox(SaverInstance, MAKEINTRESOURCE(DLG_CHANGE_PASSWORD), dialog, proc);
  FreeProcInstance(proc);
}

}  // namespace

}  // namespace test_saver

const char SaverDisplayName[] = "Test Saver";

// Settings for the host's reader, writer and command-line options; the
// test saver's dialog does not show them.
const SAVERSETTING SaverSettings[] = {
    {"Count", 7, SettingField(test_saver::Count), 0, SETTING_NUMBER, "count", 500},
    {"Flag", 1, SettingField(test_saver::Flag), 0, SETTING_CHECK_BOX, "flag", 1},
    {nullptr, 0, nullptr, 0, SETTING_NUMBER, nullptr, 0},
};

LRESULT SCREENSAVERPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      LoadSaverStrings();
      ReadSaverSettings();
      ApplySaverOptions();
      break;
    case WM_ERASEBKGND:
      return 0;  // the desktop picture stays as it is
    default:
      break;
  }
  return SaverDefaultProc(hwnd, message, wParam, lParam);
}

BOOL SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
  if (HelpMessage != 0 && message == HelpMessage) {
    MessageBox(dialog, test_saver::kHelpText, SaverDisplayName, MB_OK);
    return TRUE;
  }
  switch (message) {
    case WM_INITDIALOG:
      LoadSaverStrings();
      ++test_saver::ConfigureRuns;
      test_saver::ConfigureOwner = static_cast<HWND>(GetWindowWord(dialog, GWW_HWNDPARENT));
      return TRUE;
    case WM_COMMAND:
      switch (static_cast<int16_t>(wParam)) {
        case IDOK:
        case IDCANCEL:
          EndDialog(dialog, static_cast<int16_t>(wParam == IDOK));
          return TRUE;
        case test_saver::IDC_SET_PASSWORD:
          test_saver::RunChangePassword(dialog);
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}

BOOL PrepareConfigureDialog(HINSTANCE /*instance*/) { return test_saver::PrepareResult; }
