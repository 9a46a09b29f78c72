// A frame's moves (blocks of the screen copied elsewhere, a scroll or a
// melt) repeated on the window by copies the server makes itself, instead
// of sending the moved pixels again: when the window shows what the moves
// expect, and they copy little more than the area they change.
#pragma once

#include <X11/Xlib.h>

#include "core/screen_tiles.h"
#include "display/x11/x11_stale_tiles.h"
#include "display/x11/x11_window_fill.h"

namespace w16::x11 {

class WindowMoves {
 public:
  // The window the moves are copied on, each screen pixel scale x scale of its.
  struct Target {
    Display* display;
    Window window;
    GC gc;
    int scale;
  };

  // The window now shows newer pixels than the moves still to come expect
  // (an exposure or a repaint sent them).
  void Invalidate() { invalid_ = true; }
  // A frame was planned: the next one's moves start from what it shows.
  void Planned() { invalid_ = false; }

  // Repeats tiles' moves on the window when it can: what they paint is
  // noted in fill, and the moved tiles in stale (the image does not hold
  // them). False when the moves were not shown.
  bool Show(const Target& target, const TileRecord& tiles, int visibleWidth, int visibleHeight,
            WindowFill* fill, StaleTiles* stale) const;

 private:
  static void Copy(const Target& target, const TileRecord::Move& m);

  bool invalid_ = false;
};

}  // namespace w16::x11
