// The 110-entry animated palette: bands of red, green and blue between bands
// of black, every entry reserved so that animating it recolours what is drawn.
#include <cstddef>

#include "savers/lumiweave/lumiweave.h"

namespace {

struct Band {
  int16_t count;
  BYTE red, green, blue;
};

// The blue band is one entry shorter than the red and the green.
constexpr Band kBands[] = {
    {18, 255, 0, 0}, {19, 0, 0, 0}, {18, 0, 255, 0}, {19, 0, 0, 0}, {17, 0, 0, 255}, {19, 0, 0, 0},
};

}  // namespace

void BuildLumiweavePalette() {
  LUMIWEAVESTATE& s = LumiweaveState;
  int16_t entry = 0;
  for (const Band& band : kBands) {
    for (int16_t k = 0; k < band.count; ++k) {
      s.workingEntries[entry++] = PALETTEENTRY{band.red, band.green, band.blue, PC_RESERVED};
    }
  }

  // Without the memory for the description, or when the palette cannot be
  // made, the handle stays 0 and every tick draws with the fixed colours.
  s.paletteHandle = 0;
  const UINT bytes =
      offsetof(LOGPALETTE, palPalEntry) + LUMIWEAVE_PALETTE_SIZE * sizeof(PALETTEENTRY);
  auto* description = static_cast<LOGPALETTE*>(LocalAlloc(LPTR, bytes));
  if (!description) return;
  description->palVersion = 0x300;
  description->palNumEntries = LUMIWEAVE_PALETTE_SIZE;
  // The entries follow the header in the same block.
  PALETTEENTRY* entries = description->palPalEntry;
  for (int16_t i = 0; i < LUMIWEAVE_PALETTE_SIZE; ++i) entries[i] = s.workingEntries[i];
  s.paletteHandle = CreatePalette(description);
  LocalFree(description);
}
