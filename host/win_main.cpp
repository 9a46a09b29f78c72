// The program's entry: pen registration, the help message and its hook, the
// choice of mode from the command line, and the tear-down.
#include <cstdio>

#include "host/host.h"
#include "w16/exit_status.h"

namespace {

using RegisterPenAppProc = void (*)(WORD flags, BOOL reg);

constexpr WORD RPA_DEFAULT = 1;

}  // namespace

int16_t WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int16_t nCmdShow) {
  SaverInstance = hInstance;

  // The metric is the pen module's handle, or 0 without one, so the lookup can come back null. The
  // pointer is kept and tested again at the end, where FALSE undoes this TRUE.
  auto registerPenApp = reinterpret_cast<RegisterPenAppProc>(
      GetProcAddress(static_cast<HMODULE>(GetSystemMetrics(SM_PENWINDOWS)), "RegisterPenApp"));
  if (registerPenApp) registerPenApp(RPA_DEFAULT, TRUE);

  // Must come before RegisterWindowMessage, which takes the loaded section name as the message's
  // name.
  LoadString(SaverInstance, IDS_SAVER_SECTION, SaverSectionName, sizeof SaverSectionName);

  HelpMessage = RegisterWindowMessage(SaverSectionName);
  // Registration gives 0 on failure; then no hook is set, and the tear-down skips it by the same
  // test.
  if (HelpMessage) {
    HelpHookInstance = MakeProcInstance(HELPMESSAGEFILTERHOOKFUNCTION, SaverInstance);
    NextHelpHook = SetWindowsHook(WH_MSGFILTER, HelpHookInstance);
  }

  int16_t exitCode = 0;
  char refusal[200];
  const W16RUNMODE mode = ChooseRunMode(lpCmdLine, refusal, sizeof refusal);
  if (mode == W16RUN_REFUSED) {
    std::fprintf(stderr, "%s\n", refusal);
    exitCode = W16_EXIT_BAD_SETTING;  // as a bad W16_* value ends it
  } else if (mode == W16RUN_SAVER) {
    // When no window is made, the loop is skipped and the exit code stays 0.
    if (CreateSaverWindow(hInstance, hPrevInstance, nCmdShow, lpCmdLine)) {
      MSG msg;
      // WM_QUIT makes GetMessage return 0 and end the loop; its wParam is the exit code given to
      // PostQuitMessage.
      while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
      exitCode = static_cast<int16_t>(msg.wParam);
    }
  } else {
    exitCode = RunConfigureDialog(hInstance, mode == W16RUN_CONFIGURE_OWNED ? TRUE : FALSE);
  }

  if (registerPenApp) registerPenApp(RPA_DEFAULT, FALSE);
  // The hook goes first, since Windows would otherwise still call through the freed procedure
  // instance.
  if (HelpMessage) {
    UnhookWindowsHook(WH_MSGFILTER, HelpHookInstance);
    FreeProcInstance(HelpHookInstance);
  }
  return exitCode;
}

BOOL CreateSaverWindow(HINSTANCE instance, HINSTANCE prevInstance, int16_t /*cmdShow*/,
                       LPSTR /*cmdLine*/) {
  // A nonzero previous instance means the saver already runs, so no second window is made.
  if (prevInstance) return 0;

  WNDCLASS wc{};
  wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_SAVEBITS;
  wc.lpfnWndProc = SCREENSAVERPROC;
  wc.cbClsExtra = 0;
  wc.cbWndExtra = 0;
  wc.hInstance = instance;
  wc.hIcon = LoadIcon(instance, MAKEINTRESOURCE(100));
  wc.hCursor = 0;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszMenuName = nullptr;
  wc.lpszClassName = "WindowsScreenSaverClass";
  if (!RegisterClass(&wc)) return 0;

  SaverWindow = CreateWindowEx(WS_EX_TOPMOST, "WindowsScreenSaverClass", "", WS_POPUP | WS_VISIBLE,
                               0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                               0, 0, instance, nullptr);
  return SaverWindow ? 1 : 0;
}

// Gives 0 only when no procedure instance could be made. Otherwise it gives 1, whether the dialog
// was saved, cancelled or never prepared.
int16_t RunConfigureDialog(HINSTANCE instance, BOOL ownedByActiveWindow) {
  DLGPROC dialogProc = MakeProcInstance(SCREENSAVERCONFIGUREDIALOG, instance);
  if (!dialogProc) return 0;
  HWND owner = ownedByActiveWindow ? GetActiveWindow() : 0;
  if (PrepareConfigureDialog(instance)) {
    SaverWindow = 0;
    DialogBox(instance, MAKEINTRESOURCE(DLG_SCRNSAVECONFIGURE), owner, dialogProc);
  }
  FreeProcInstance(dialogProc);
  return 1;
}
