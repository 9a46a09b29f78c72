// Sends a frame's scattered tiles as one put of the image through a clip
// of just those tiles: the server then copies the tiles and not the gaps
// between them, in one request. Its own GC, so that the clip never reaches
// the backend's other drawing.
#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "core/screen_tiles.h"
#include "display/x11/x11_image.h"

namespace w16::x11 {

class ClippedPut {
 public:
  // Puts the bounding box of rects (screen pixels, each scale x scale of
  // the window's; banded in y, each band in order of x) from image to
  // window, clipped to rects.
  void Put(Display* display, Window window, X11Image* image, const std::vector<DirtyRect>& rects,
           int scale);
  void Free(Display* display);

 private:
  GC gc_ = nullptr;
  std::vector<XRectangle> clip_;  // rects in the window's pixels, from 0, 0 of the box
};

}  // namespace w16::x11
