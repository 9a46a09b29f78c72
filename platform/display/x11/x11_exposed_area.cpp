/*
 * Empties the gathered area when it is taken, and rounds outward to screen pixels: at scale 3,
 * 4..8 gives 1..3.
 */
#include "display/x11/x11_exposed_area.h"

namespace w16::x11 {

DirtyRect ExposedArea::Take() {
  DirtyRect r = area_;
  area_ = DirtyRect{};
  return r;
}

DirtyRect ExposedArea::OnScreen(const DirtyRect& r, int scale) {
  return DirtyRect{r.left / scale, r.top / scale, (r.right + scale - 1) / scale,
                   (r.bottom + scale - 1) / scale};
}

}  // namespace w16::x11
