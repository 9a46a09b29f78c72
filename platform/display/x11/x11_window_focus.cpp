#include "display/x11/x11_window_focus.h"

namespace w16::x11 {

bool WindowFocus::Changed(const XFocusChangeEvent& focus) {
  if (focus.mode == NotifyGrab || focus.mode == NotifyUngrab) return false;
  if (focus.detail == NotifyPointer || focus.detail == NotifyInferior) return false;
  bool in = focus.type == FocusIn;
  if (in == focused_) return false;
  focused_ = in;
  return true;
}

}  // namespace w16::x11
