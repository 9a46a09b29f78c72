// Before Xlib, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include "display/x11/x11_window_focus.h"

namespace w16::x11 {
namespace {

XFocusChangeEvent Focus(int type, int mode, int detail) {
  XFocusChangeEvent e{};
  e.type = type;
  e.mode = mode;
  e.detail = detail;
  return e;
}

// One run of focus events, each with whether the program sees it and its
// focus after it.
TEST(X11WindowFocus, OnlyAMoveOfTheProgramsFocusIsAChange) {
  const struct {
    XFocusChangeEvent event;
    bool changed;
    bool focused;
  } steps[] = {
      // It starts focused: a focus coming in again is no change.
      {Focus(FocusIn, NotifyNormal, NotifyNonlinear), false, true},
      // A grab takes the focus only while it lasts, and gives it back.
      {Focus(FocusOut, NotifyGrab, NotifyNonlinear), false, true},
      {Focus(FocusIn, NotifyUngrab, NotifyNonlinear), false, true},
      // The focus moving to the pointer's window or into a child of ours.
      {Focus(FocusOut, NotifyNormal, NotifyPointer), false, true},
      {Focus(FocusOut, NotifyNormal, NotifyInferior), false, true},
      // Another program takes it, once; then it comes back.
      {Focus(FocusOut, NotifyNormal, NotifyNonlinear), true, false},
      {Focus(FocusOut, NotifyWhileGrabbed, NotifyNonlinear), false, false},
      {Focus(FocusIn, NotifyWhileGrabbed, NotifyAncestor), true, true},
  };
  WindowFocus focus;
  int i = 0;
  for (const auto& s : steps) {
    EXPECT_EQ(focus.Changed(s.event), s.changed) << "step " << i;
    EXPECT_EQ(focus.focused(), s.focused) << "step " << i;
    ++i;
  }
}

}  // namespace
}  // namespace w16::x11
