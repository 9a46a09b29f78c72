// The pointer's look over the window: the server's own, or none while a
// saver hides it. The empty cursor is made the first time it is hidden and
// kept until the window goes.
#pragma once

#include <X11/Xlib.h>

namespace w16::x11 {

class PointerCursor {
 public:
  // Shows the pointer over window, or hides it there.
  void Show(Display* display, Window window, bool visible);
  void Free(Display* display);

 private:
  Cursor invisible_ = 0;
};

}  // namespace w16::x11
