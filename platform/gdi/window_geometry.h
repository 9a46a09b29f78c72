// What a device context needs to know about a window: where its client area
// is on the screen and which parts of it no other window covers. The window
// layer sits above this one, so it installs the answer for windows; the
// whole screen (hwnd 0) is answered here.
#pragma once

#include <cstdint>
#include <vector>

#include "core/rect.h"
#include "w16/types.h"

namespace w16::gdi {

struct DcGeometry {
  int originX = 0;  // client area's top-left corner in screen coordinates
  int originY = 0;
  int width = 0;  // client area size
  int height = 0;
  std::vector<DirtyRect> visible;  // screen coordinates, disjoint
};

// Fills out for a window; false when hwnd names no window.
using WindowGeometrySource = bool (*)(HWND hwnd, DcGeometry* out);
void SetWindowGeometrySource(WindowGeometrySource source);

// hwnd 0 gives the whole screen. False when hwnd names no window.
bool GetDcGeometry(HWND hwnd, DcGeometry* out);

// Changes whenever any window is created, moved, shown, hidden or destroyed,
// so a device context can tell that its geometry went stale.
namespace detail {
extern uint64_t geometryVersion;
}
inline uint64_t GeometryVersion() { return detail::geometryVersion; }
inline void TouchGeometry() { ++detail::geometryVersion; }

}  // namespace w16::gdi
