/*
 * Answers where a window or the whole screen lies: handle 0 is served from the screen itself,
 * others go to the installed source, and without one the lookup fails.
 */
#include "gdi/window_geometry.h"

#include "core/screen.h"

namespace w16::gdi {

namespace detail {
uint64_t geometryVersion = 1;
}

namespace {
WindowGeometrySource windowSource = nullptr;
}

void SetWindowGeometrySource(WindowGeometrySource source) { windowSource = source; }

bool GetDcGeometry(HWND hwnd, DcGeometry* out) {
  if (hwnd == 0) {
    Screen& screen = TheScreen();
    *out = DcGeometry{
        0, 0, screen.width(), screen.height(), {{0, 0, screen.width(), screen.height()}}};
    return true;
  }
  return windowSource && windowSource(hwnd, out);
}

}  // namespace w16::gdi
