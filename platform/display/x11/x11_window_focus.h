// Whether the program has the keyboard focus. X tells of more focus moves
// than the program sees: a grab (ours included) moves the focus only while
// it lasts, and a move between the window and the pointer's is no change of
// program; the rest change it only when it comes in or goes out.
#pragma once

#include <X11/Xlib.h>

namespace w16::x11 {

class WindowFocus {
 public:
  // True when focus is a change of the program's focus; focused() then says
  // which way.
  bool Changed(const XFocusChangeEvent& focus);
  bool focused() const { return focused_; }

 private:
  bool focused_ = true;
};

}  // namespace w16::x11
