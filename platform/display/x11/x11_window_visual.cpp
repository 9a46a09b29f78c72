#include "display/x11/x11_window_visual.h"

#include <cstdint>

namespace w16::x11 {

bool WindowVisual::Use(Visual* visual, int depth, std::string* error) {
  if (visual->c_class != TrueColor && visual->c_class != DirectColor) {
    if (error) *error = "the window's visual is not true colour";
    return false;
  }
  visual_ = visual;
  depth_ = depth;
  format_.redMask = static_cast<uint32_t>(visual->red_mask);
  format_.greenMask = static_cast<uint32_t>(visual->green_mask);
  format_.blueMask = static_cast<uint32_t>(visual->blue_mask);
  uint32_t used = format_.redMask | format_.greenMask | format_.blueMask;
  uint32_t all = depth >= 32 ? 0xFFFFFFFFu : (1u << depth) - 1;
  // The bits of a 32-bit visual that are not colour are its alpha: opaque.
  format_.fillBits = depth >= 32 ? all & ~used : 0;
  return true;
}

}  // namespace w16::x11
