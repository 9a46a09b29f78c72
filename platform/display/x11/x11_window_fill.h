// Fills the window with one pixel, where a frame starts with the whole
// screen filled. A window of our own is filled only where it may show
// anything else than its last fill (the record says where); a hosted window
// shows what others drew too, so all of it is filled.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <vector>

#include "core/screen_tiles.h"
#include "display/frame/clear_record.h"

namespace w16::x11 {

class WindowFill {
 public:
  // Nothing is known about what the window shows.
  void Forget() { record_.Forget(); }
  // Something other than the fill may be shown in r (screen pixels) now.
  void Painted(const DirtyRect& r) { record_.Painted(r); }
  void PaintedPixel(int x, int y) { record_.PaintedPixel(x, y); }

  // Fills visibleWidth x visibleHeight screen pixels of window, each scale
  // x scale of the window's, with pixel; ownWindow: only we draw on it.
  void Fill(Display* display, Window window, GC gc, uint32_t pixel, int visibleWidth,
            int visibleHeight, int scale, bool ownWindow);

 private:
  ClearRecord record_;
  std::vector<DirtyRect> fills_;     // screen pixels
  std::vector<XRectangle> squares_;  // the same in the window's pixels
};

}  // namespace w16::x11
