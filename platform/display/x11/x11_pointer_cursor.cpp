/*
 * Switches the window between its inherited cursor and a lazily made blank one, which is reused
 * until Free.
 */
#include "display/x11/x11_pointer_cursor.h"

namespace w16::x11 {

void PointerCursor::Show(Display* display, Window window, bool visible) {
  if (visible) {
    XUndefineCursor(display, window);
    return;
  }
  if (!invisible_) {
    static const char kEmpty[1] = {0};
    Pixmap blank = XCreateBitmapFromData(display, window, kEmpty, 1, 1);
    XColor black{};
    // The blank bitmap is also the mask, so no pixel is drawn and the colour is irrelevant.
    invisible_ = XCreatePixmapCursor(display, blank, blank, &black, &black, 0, 0);
    XFreePixmap(display, blank);
  }
  XDefineCursor(display, window, invisible_);
}

void PointerCursor::Free(Display* display) {
  if (invisible_) XFreeCursor(display, invisible_);
  invisible_ = 0;
}

}  // namespace w16::x11
