/*
 * Puts the window layer back to its starting state. Window handles go first, then the state the
 * other calls reset, and last the platform's window classes and stock icons are set up again.
 */
#include "user/reset.h"
#include "core/session.h"
#include "user/controls/controls.h"
#include "user/dialog.h"
#include "user/icons.h"
#include "user/messages.h"
#include "w16/gdi.h"

namespace w16 {

void ResetUser() {
  // Windows go first: destroying them may still send messages.
  std::vector<HWND> tops = user::ZOrder();
  // This walks a copy of the z-order and looks each handle up again, because removing one window
  // may already have taken another away.
  for (HWND h : tops)
    if (Handles().Find(h, ObjectKind::Window)) Handles().Remove(h);
  user::ResetWindows();
  user::ResetMessages();
  user::ResetTopLevelReport();
  user::ResetControlReport();
  user::ResetInput();
  user::ResetHooks();
  user::ResetMenus();
  user::RegisterControlClasses();
  user::CreateStockIcons();
}

namespace user {

void RegisterControlClasses() {
  HBRUSH face = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  RegisterSystemClass(kDialogClass, DialogWindowProc, CS_SAVEBITS | CS_DBLCLKS, face);
  RegisterSystemClass("BUTTON", ButtonWndProc, CS_DBLCLKS, 0);
  RegisterSystemClass("EDIT", EditWndProc, CS_DBLCLKS, 0);
  RegisterSystemClass("STATIC", StaticWndProc, 0, 0);
}

}  // namespace user
}  // namespace w16
