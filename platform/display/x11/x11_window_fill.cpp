#include "display/x11/x11_window_fill.h"

namespace w16::x11 {

void WindowFill::Fill(Display* display, Window window, GC gc, uint32_t pixel, int visibleWidth,
                      int visibleHeight, int scale, bool ownWindow) {
  XSetForeground(display, gc, pixel);
  // Only a window of our own shows nothing but what we sent it.
  fills_.clear();
  if (ownWindow) {
    record_.ToFill(visibleWidth, visibleHeight, pixel, &fills_);
  } else {
    fills_.push_back(DirtyRect{0, 0, visibleWidth, visibleHeight});
  }
  squares_.clear();
  for (const DirtyRect& r : fills_) {
    squares_.push_back(XRectangle{static_cast<short>(r.left * scale),
                                  static_cast<short>(r.top * scale),
                                  static_cast<unsigned short>((r.right - r.left) * scale),
                                  static_cast<unsigned short>((r.bottom - r.top) * scale)});
  }
  if (!squares_.empty()) {
    XFillRectangles(display, window, gc, squares_.data(), static_cast<int>(squares_.size()));
  }
  record_.Cleared(visibleWidth, visibleHeight, pixel);
}

}  // namespace w16::x11
