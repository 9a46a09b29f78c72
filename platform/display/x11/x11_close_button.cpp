/*
 * Interns the two atoms that Pressed compares a message with, so Ask has to come first.
 */
#include "display/x11/x11_close_button.h"

namespace w16::x11 {

void CloseButton::Ask(Display* display, Window window) {
  protocols_ = XInternAtom(display, "WM_PROTOCOLS", False);
  deleteWindow_ = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, window, &deleteWindow_, 1);
}

}  // namespace w16::x11
