// The configure dialogs' "Set Password..." button: the Change Password
// dialog, run modally over the configure dialog, then the focus to OK.
#include "host/host.h"
#include "password/password.h"

void RunChangePasswordDialog(HWND configureDialog, HWND okButton) {
  DLGPROC proc = MakeProcInstance(DLGCHANGEPASSWORD, SaverInstance);
  if (!proc) return;
  DialogBox(SaverInstance, MAKEINTRESOURCE(DLG_CHANGE_PASSWORD), configureDialog, proc);
  FreeProcInstance(proc);
  SendMessage(configureDialog, WM_NEXTDLGCTL, okButton, 1);
}
