// A picture in plain 8-bit RGB, the form in which desktop pictures are loaded,
// scaled, shown and written out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace w16 {

struct RgbImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // 3 bytes a pixel, rows contiguous

  bool empty() const { return width <= 0 || height <= 0; }
  const uint8_t* pixel(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }
  uint8_t* pixel(int x, int y) { return &rgb[(size_t(y) * width + x) * 3]; }
};

}  // namespace w16
