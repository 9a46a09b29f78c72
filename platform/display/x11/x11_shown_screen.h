// The screen the window last showed: its size and depth, to tell when the
// next frame must convert everything, and the program's own screen itself,
// which exposures and repaints read again between frames (only it lives
// long enough to be read then).
#pragma once

#include "core/screen.h"

namespace w16::x11 {

class ShownScreen {
 public:
  // A frame of screen was shown; program: it is the program's own screen.
  void Shown(const Screen& screen, bool program) {
    screen_ = program ? &screen : nullptr;
    width_ = screen.width();
    height_ = screen.height();
    depth_ = screen.depth();
  }
  bool any() const { return depth_ != 0; }
  int width() const { return width_; }
  int height() const { return height_; }
  // The surface differs in size or depth from what was shown.
  bool Reshaped(const Surface& surface) const {
    return surface.width() != width_ || surface.height() != height_ || surface.depth() != depth_;
  }
  // The program's screen, when it still is what was shown; else null.
  const Screen* Current() const {
    if (!screen_ || screen_->width() != width_ || screen_->height() != height_ ||
        screen_->depth() != depth_) {
      return nullptr;
    }
    return screen_;
  }

 private:
  const Screen* screen_ = nullptr;
  int width_ = 0, height_ = 0, depth_ = 0;
};

}  // namespace w16::x11
