// The incorrect-password notice that the prompt shows after a wrong try. It
// ends on the first command it receives; its Close item works.
#include "password/dialog_ids.h"
#include "password/password.h"

BOOL NoticeDismissed;

BOOL DLGINVALIDPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
  switch (message) {
    case WM_INITDIALOG:
      NoticeDismissed = FALSE;
      SendDlgItemMessage(dialog, IDC_DIALOG_ICON, STM_SETICON, LoadIcon(0, IDI_HAND), 0);
      ShowWindow(dialog, SW_SHOWNORMAL);
      SetWindowText(dialog, SaverDisplayName);
      return TRUE;  // the focus goes to OK
    case WM_COMMAND:
      NoticeDismissed = TRUE;
      EndDialog(dialog, 1);
      return TRUE;
    case WM_NCACTIVATE:
      return wParam == 0 && !NoticeDismissed ? TRUE : FALSE;
    case WM_SYSCOMMAND:
      switch (wParam) {
        case SC_NEXTWINDOW:
        case SC_PREVWINDOW:
        case SC_TASKLIST:
        case SC_HOTKEY:
          return 1;
        default:
          return 0;
      }
    default:
      return 0;
  }
}
