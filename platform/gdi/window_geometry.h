// What a device context needs to know about a window: where its client area
// is on the screen and which parts of it no other window covers.
#pragma once

#include <cstdint>
#include <vector>

#include "core/screen.h"
#include "w16/types.h"

namespace w16::user {

struct DcGeometry {
  int originX = 0;  // client area's top-left corner in screen coordinates
  int originY = 0;
  int width = 0;    // client area size
  int height = 0;
  std::vector<DirtyRect> visible;  // screen coordinates, disjoint
};

// hwnd 0 gives the whole screen. False when hwnd names no window.
bool GetDcGeometry(HWND hwnd, DcGeometry* out);
// Changes whenever any window is created, moved, shown, hidden or destroyed,
// so a device context can tell that its geometry went stale.
namespace detail {
extern uint64_t geometryVersion;
}
inline uint64_t GeometryVersion() { return detail::geometryVersion; }

}  // namespace w16::user
