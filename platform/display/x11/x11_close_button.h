// The window manager's close button: the window asks to be told of it
// (WM_DELETE_WINDOW) rather than have its connection cut, and the message
// that says it was pressed is told from any other.
#pragma once

#include <X11/Xlib.h>

namespace w16::x11 {

class CloseButton {
 public:
  // Asks the window manager to send a message when window's close button is
  // pressed.
  void Ask(Display* display, Window window);
  // The message says the close button was pressed.
  bool Pressed(const XClientMessageEvent& message) const {
    return message.message_type == protocols_ &&
           static_cast<Atom>(message.data.l[0]) == deleteWindow_;
  }

 private:
  Atom protocols_ = 0;
  Atom deleteWindow_ = 0;
};

}  // namespace w16::x11
