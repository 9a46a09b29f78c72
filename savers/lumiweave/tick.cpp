// One timer tick: ten substeps, each plotting every body with its copies,
// moving the cluster on (or starting a new one once a body has escaped),
// and carrying the colours along by rotating the working palette entries.
#include <algorithm>

#include "savers/lumiweave/lumiweave.h"

namespace {

// The working entries that rotate: 2 to 109. Entries 0 and 1 never move.
constexpr int16_t kFirstRotating = 2;
constexpr int16_t kRotatingCount = LUMIWEAVE_PALETTE_SIZE - kFirstRotating;

bool PaletteMode() { return LumiweaveState.drawColours != LUMIWEAVE_FIXED_COLOURS; }

}  // namespace

int16_t DrawColoursFor(int16_t numColours) {
  return (numColours > 300 || numColours < 20) ? LUMIWEAVE_FIXED_COLOURS : LUMIWEAVE_PALETTE_SIZE;
}

// Fixed colours: one phase shared by all bodies, moving on 0.01 per plotted
// body, giving indices 1 to 6 of the default palette. Palette mode: body i
// takes entry paletteOffset + 72 (i - 1). Body 0's entry would be negative
// while paletteOffset is below 72; a negative remainder is brought into the
// palette by adding drawColours, so body 0 takes paletteOffset + 38 there,
// the same entry the sequence reaches from above.
int16_t NextColourIndex(int16_t body) {
  LUMIWEAVESTATE& s = LumiweaveState;
  if (PaletteMode()) {
    s.colourPhase = 2 * (s.drawColours / s.bodyCount) * (body - 1) + s.paletteOffset;
  } else {
    s.colourPhase += 0.01;
    if (TruncateToInt16(s.colourPhase) > 6) s.colourPhase = 2.0;
  }
  int16_t index = TruncateToInt16(s.colourPhase) % s.drawColours;
  if (index < 0) index += s.drawColours;
  return PaletteMode() ? index : index + 1;
}

void PlotBodies(HDC dc) {
  LUMIWEAVESTATE& s = LumiweaveState;
  const int16_t w = s.screenWidth;
  const int16_t h = s.screenHeight;
  for (int16_t i = 0; i < s.bodyCount; ++i) {
    const EXTENDED x = s.bodyX[i];
    const EXTENDED y = s.bodyY[i];
    const bool inside = -w <= x && x <= w && -h <= y && y <= h;
    // Only the first body found outside goes unplotted.
    if (!inside && !s.escaped) {
      s.escaped = 1;
      continue;
    }
    const COLORREF colour = PALETTEINDEX(static_cast<WORD>(NextColourIndex(i)));
    PlotRotations(dc, TruncateToInt16(x), TruncateToInt16(y), colour);
  }
}

// Rotating 108 entries by one place RibbonWidth times is one rotation by
// RibbonWidth mod 108 places, which keeps a tick's work bounded.
void RotateWorkingEntries(WORD places) {
  PALETTEENTRY* first = LumiweaveState.workingEntries + kFirstRotating;
  PALETTEENTRY* last = first + kRotatingCount;
  std::rotate(first, last - places % kRotatingCount, last);
}

void LumiweaveTick(HWND window) {
  LUMIWEAVESTATE& s = LumiweaveState;
  HDC dc = GetDC(window);
  // Decided afresh every tick, so a change of display mode shows at once.
  // Without a palette of its own the saver draws with the fixed colours.
  s.drawColours = DrawColoursFor(GetDeviceCaps(dc, NUMCOLORS));
  if (s.paletteHandle == 0) s.drawColours = LUMIWEAVE_FIXED_COLOURS;
  if (PaletteMode()) {
    SelectPalette(dc, s.paletteHandle, FALSE);
    RealizePalette(dc);
  }
  for (int16_t substep = 0; substep < LUMIWEAVE_SUBSTEPS; ++substep) {
    PlotBodies(dc);
    if (s.escaped) {
      // The window covers the screen from 0,0: its window rectangle is its
      // client rectangle. The platform paints it black at the next paint.
      RECT rect;
      GetWindowRect(window, &rect);
      InvalidateRect(window, &rect, TRUE);
      StartCluster();
    } else {
      StepCluster();
    }
    s.paletteOffset += 1.0;
    if (s.paletteOffset >= 110.0) s.paletteOffset = 3.0;
    RotateWorkingEntries(s.RibbonWidth);
    // Palette entries 1 to 109 take working entries 0 to 108.
    if (PaletteMode()) AnimatePalette(s.paletteHandle, 1, s.drawColours, s.workingEntries);
  }
  ReleaseDC(window, dc);
}
