// What the display tests look for in a screen read back from the server or
// the compositor, and the picture they start Dripfall with.
#pragma once

#include <cstdint>

#include "picture/picture.h"

namespace w16::testing {

// The pixel as 0xRRGGBB.
uint32_t Colour(const RgbImage& image, int x, int y);

// Diagonal bands of pure colours (static colours of the 256-colour
// display, so depth 8 shows them exactly): a picture whose columns tell
// where each pixel came from.
RgbImage Bands(int width, int height);

// Where the lit (not black) pixels of the columns left to left + width of
// a shot stand on average, relative to left, and how many there are; -1, -1
// and 0 for none.
struct LitArea {
  double x = -1, y = -1;
  int pixels = 0;
};
LitArea LitCentre(const RgbImage& shot, int left, int width);

}  // namespace w16::testing
