#include "display/x11/x11_window_size.h"

#include <algorithm>

namespace w16::x11 {

int WindowSize::ScreenX(int x) const {
  return std::clamp(x / scale_, 0, std::max(screenWidth() - 1, 0));
}

int WindowSize::ScreenY(int y) const {
  return std::clamp(y / scale_, 0, std::max(screenHeight() - 1, 0));
}

}  // namespace w16::x11
