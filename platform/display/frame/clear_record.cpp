/*
 * Remembers the last fill's colour and size with a byte for each square painted since, and turns
 * the marked squares into rectangles for the next fill. ToFill leaves the marks standing; only
 * Cleared resets them.
 */
#include "display/frame/clear_record.h"

#include <algorithm>

namespace w16::x11 {

void ClearRecord::Cleared(int width, int height, uint32_t pixel) {
  known_ = width > 0 && height > 0;
  width_ = width;
  height_ = height;
  pixel_ = pixel;
  // Rounds up so a partial square at the edge still gets a column: width 100 gives 131 >> 5 = 4.
  columns_ = size_t((width + (1 << kShift) - 1) >> kShift);
  size_t rows = size_t((height + (1 << kShift) - 1) >> kShift);
  painted_.assign(known_ ? columns_ * rows : 0, 0);
}

void ClearRecord::Painted(const DirtyRect& r) {
  if (!known_) return;
  DirtyRect c = Intersect(r, DirtyRect{0, 0, width_, height_});
  if (c.empty()) return;
  // Right and bottom are exclusive, hence the - 1: a bottom of 32 stays in row 0.
  for (int sy = c.top >> kShift; sy <= (c.bottom - 1) >> kShift; ++sy) {
    uint8_t* row = painted_.data() + size_t(sy) * columns_;
    std::fill(row + (c.left >> kShift), row + ((c.right - 1) >> kShift) + 1, uint8_t{1});
  }
}

void ClearRecord::ToFill(int width, int height, uint32_t pixel, std::vector<DirtyRect>* out) const {
  if (width <= 0 || height <= 0) return;
  if (!known_ || width != width_ || height != height_ || pixel != pixel_) {
    out->push_back(DirtyRect{0, 0, width, height});
    return;
  }
  // Runs of painted squares a row of them, each run one rectangle.
  int side = 1 << kShift;
  for (size_t sy = 0; sy * columns_ < painted_.size(); ++sy) {
    const uint8_t* row = painted_.data() + sy * columns_;
    int top = int(sy) * side, bottom = std::min(top + side, height);
    for (size_t sx = 0; sx < columns_;) {
      if (!row[sx]) {
        ++sx;
        continue;
      }
      size_t end = sx;
      while (end < columns_ && row[end]) ++end;
      // Edge squares can reach past the screen: at width 100 the fourth ends at 100, not 128.
      out->push_back(DirtyRect{int(sx) * side, top, std::min(int(end) * side, width), bottom});
      sx = end;
    }
  }
}

}  // namespace w16::x11
