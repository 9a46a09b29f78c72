/*
 * Reads, draws and measures pictures held as three bytes a pixel, red first.
 */
#include "support/screen_shots.h"

#include <algorithm>
#include <vector>

namespace w16::testing {

uint32_t Colour(const RgbImage& image, int x, int y) {
  const uint8_t* p = image.pixel(x, y);
  return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
}

RgbImage Bands(int width, int height) {
  const uint8_t colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
  RgbImage image{width, height, std::vector<uint8_t>(size_t(width) * size_t(height) * 3)};
  // The colour changes every 16 columns and every 10 rows: x = 20, y = 35 gives (1 + 3) % 4 = 0,
  // red.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      std::copy_n(colours[(x / 16 + y / 10) % 4], 3, image.pixel(x, y));
  return image;
}

LitArea LitCentre(const RgbImage& shot, int left, int width) {
  double sx = 0, sy = 0;
  int n = 0;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = left; x < left + width && x < shot.width; ++x) {
      if (Colour(shot, x, y) != 0) sx += x - left, sy += y, ++n;
    }
  }
  // Returns before the division by zero.
  if (!n) return LitArea{};
  return LitArea{sx / n, sy / n, n};
}

}  // namespace w16::testing
