// Where the window may show something other than the colour of its last
// whole-screen fill, kept by squares of screen pixels. A program that
// clears the screen again and again (a saver starting a new pattern) has
// drawn on a part of it since the last clear: filling only that part spares
// the server a pass over every pixel of the window.
#pragma once

#include <cstdint>
#include <vector>

#include "core/screen_tiles.h"

namespace w16::x11 {

class ClearRecord {
 public:
  // Squares of 32 x 32 screen pixels: fewer would not pay for the requests.
  static constexpr int kShift = 5;

  // Nothing is known about the window.
  void Forget() { known_ = false; }
  // The window was filled with pixel over the screen's width x height.
  void Cleared(int width, int height, uint32_t pixel);
  // Something other than the fill may be shown in r (screen pixels) now.
  void Painted(const DirtyRect& r);
  void PaintedPixel(int x, int y) {
    if (!known_ || unsigned(x) >= unsigned(width_) || unsigned(y) >= unsigned(height_)) return;
    painted_[size_t(y >> kShift) * columns_ + size_t(x >> kShift)] = 1;
  }

  // The parts of width x height (screen pixels) that a fill with pixel has
  // to write for the whole of it to show pixel: everything unless the last
  // fill was of the same pixel and size. Appends to out.
  void ToFill(int width, int height, uint32_t pixel, std::vector<DirtyRect>* out) const;

 private:
  bool known_ = false;
  int width_ = 0, height_ = 0;
  uint32_t pixel_ = 0;
  size_t columns_ = 0;
  std::vector<uint8_t> painted_;  // a byte a square, row by row
};

}  // namespace w16::x11
