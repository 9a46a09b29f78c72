// Colours to raw pixels. Depth 24 stores the colour itself. Depth 8 stores a
// system palette slot: plain colours take the nearest of the 20 static
// colours, palette-relative colours take the slot their palette entry was
// realized to.
#include "gdi/colour.h"

#include "core/screen.h"
#include "gdi/dc.h"

namespace w16::gdi {

namespace {
constexpr uint32_t kPaletteIndexTag = 0x01;
constexpr uint32_t kPaletteRgbTag = 0x02;

// An index past the end falls back to entry 0, so the palette must hold at least one entry. At
// depth 8 the slot assigned by realization wins; until then the entry's colour is matched to the
// static colours.
uint32_t EntryPixel(const PaletteObject& palette, size_t index, int depth) {
  if (index >= palette.entries.size()) index = 0;
  const PALETTEENTRY& e = palette.entries[index];
  if (depth != 8) return Pixel24(e.peRed, e.peGreen, e.peBlue);
  if (palette.realized()) return palette.slots[index];
  return NearestStaticSlot(e.peRed, e.peGreen, e.peBlue);
}

// The strict comparison keeps the first of equally near entries, and an empty palette yields 0.
size_t NearestEntry(const PaletteObject& palette, BYTE r, BYTE g, BYTE b) {
  size_t best = 0;
  int bestDistance = INT32_MAX;
  for (size_t i = 0; i < palette.entries.size(); ++i) {
    int d = ColourDistance(palette.entries[i], r, g, b);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}
}  // namespace

uint8_t NearestStaticSlot(BYTE r, BYTE g, BYTE b) {
  int best = 0;
  int bestDistance = INT32_MAX;
  for (int i = 0; i < 20; ++i) {
    int d = ColourDistance(kStaticColours[i], r, g, b);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  // best counts static colours, not system slots, so it must be translated before it can serve as
  // a pixel.
  return static_cast<uint8_t>(StaticColourSlot(best));
}

PaletteObject& SelectedPalette(DeviceContext& dc) {
  if (auto* p = Find<PaletteObject>(dc.palette, ObjectKind::Palette)) return *p;
  return DefaultPalette();
}

// The top byte chooses the reading: 0x01000005 means entry 5 of the selected palette, while
// 0x02FF0000 is pure blue, matched to a palette entry at depth 8 and stored as 0x0000FF at depth
// 24.
uint32_t ResolveColour(DeviceContext& dc, COLORREF colour) {
  int depth = dc.depth();
  BYTE r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
  switch (colour >> 24) {
    case kPaletteIndexTag:
      return EntryPixel(SelectedPalette(dc), colour & 0xFFFF, depth);
    case kPaletteRgbTag:
      if (depth == 8) {
        PaletteObject& palette = SelectedPalette(dc);
        return EntryPixel(palette, NearestEntry(palette, r, g, b), depth);
      }
      return Pixel24(r, g, b);
    default:
      return depth == 8 ? NearestStaticSlot(r, g, b) : Pixel24(r, g, b);
  }
}

// COLORREF keeps red in the lowest byte but a 24-bit pixel keeps it in the highest of its three,
// so the bytes swap: pixel 0xFF8000 becomes colour 0x0080FF.
COLORREF ColourOfPixel(const DeviceContext& dc, uint32_t pixel) {
  if (dc.depth() == 8) {
    const PALETTEENTRY& e = TheScreen().systemPalette()[pixel & 0xFF];
    return RGB(e.peRed, e.peGreen, e.peBlue);
  }
  return RGB(static_cast<BYTE>(pixel >> 16), static_cast<BYTE>(pixel >> 8),
             static_cast<BYTE>(pixel));
}

}  // namespace w16::gdi
