// Colour matching shared by the device contexts and the palettes.
#pragma once

#include <cstdint>

#include "w16/types.h"

namespace w16::gdi {

inline uint32_t Pixel24(BYTE r, BYTE g, BYTE b) {
  return (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
}
inline int ColourDistance(const PALETTEENTRY& e, BYTE r, BYTE g, BYTE b) {
  int dr = e.peRed - r, dg = e.peGreen - g, db = e.peBlue - b;
  return dr * dr + dg * dg + db * db;
}
// The system slot of the static colour nearest to r, g, b (the first on a tie).
uint8_t NearestStaticSlot(BYTE r, BYTE g, BYTE b);

}  // namespace w16::gdi
