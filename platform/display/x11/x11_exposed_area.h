// The part of the window the server asked us to draw again: X tells of an
// exposure as a run of rectangles, gathered here (display pixels) until the
// last of them, so that the image is put once for the lot.
#pragma once

#include "core/rect.h"

namespace w16::x11 {

class ExposedArea {
 public:
  void Add(const DirtyRect& r) { area_ = Union(area_, r); }
  // What was gathered; the area starts again empty.
  DirtyRect Take();
  // The screen pixels that r (display pixels, scale of them to a screen
  // pixel) touches.
  static DirtyRect OnScreen(const DirtyRect& r, int scale);

 private:
  DirtyRect area_;
};

}  // namespace w16::x11
