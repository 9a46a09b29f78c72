// The window's visual: what the image is made for, and the layout of the
// pixels that screens are converted to. Only a true-colour or direct-colour
// visual will do: the image holds each pixel as red, green and blue bits.
#pragma once

#include <X11/Xlib.h>

#include <string>

#include "display/frame/convert.h"

namespace w16::x11 {

class WindowVisual {
 public:
  // Draws with visual at depth; false (with why in error) when it will not do.
  bool Use(Visual* visual, int depth, std::string* error);

  Visual* visual() const { return visual_; }
  int depth() const { return depth_; }
  const PixelFormat& format() const { return format_; }

 private:
  Visual* visual_ = nullptr;
  int depth_ = 0;
  PixelFormat format_;
};

}  // namespace w16::x11
