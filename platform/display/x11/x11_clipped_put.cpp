/*
 * Turns many tiles into a single image put by clipping the tiles' bounding box to the tiles
 * themselves. The GC is made by the first Put and kept until Free, and each Put replaces its clip.
 */
#include "display/x11/x11_clipped_put.h"

#include <algorithm>
#include <climits>

namespace w16::x11 {

void ClippedPut::Put(Display* display, Window window, X11Image* image,
                     const std::vector<DirtyRect>& rects, int scale) {
  if (rects.empty()) return;
  if (!gc_) gc_ = XCreateGC(display, window, 0, nullptr);
  // Starts inside out so that the first rectangle sets all four edges.
  DirtyRect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (const DirtyRect& r : rects) {
    box.left = std::min(box.left, r.left);
    box.top = std::min(box.top, r.top);
    box.right = std::max(box.right, r.right);
    box.bottom = std::max(box.bottom, r.bottom);
  }
  // Relative to the box's corner, so that the numbers fit a short at any
  // window size X can address.
  clip_.clear();
  for (const DirtyRect& r : rects) {
    clip_.push_back(XRectangle{static_cast<short>((r.left - box.left) * scale),
                               static_cast<short>((r.top - box.top) * scale),
                               static_cast<unsigned short>((r.right - r.left) * scale),
                               static_cast<unsigned short>((r.bottom - r.top) * scale)});
  }
  // The clip origin adds the corner back: at scale 2 with box.left 10, a tile at 26 is stored as
  // 32 and lands at 52. YXBanded promises the order of rects; breaking it may raise BadMatch.
  XSetClipRectangles(display, gc_, box.left * scale, box.top * scale, clip_.data(),
                     static_cast<int>(clip_.size()), YXBanded);
  image->Put(window, gc_, box.left * scale, box.top * scale, (box.right - box.left) * scale,
             (box.bottom - box.top) * scale);
}

void ClippedPut::Free(Display* display) {
  if (gc_) XFreeGC(display, gc_);
  gc_ = nullptr;
}

}  // namespace w16::x11
