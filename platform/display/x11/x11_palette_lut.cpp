/*
 * Keeps one table in two modes: made once for a colormap palette, else rebuilt when the palette
 * version differs.
 */
#include "display/x11/x11_palette_lut.h"

#include "display/x11/x11_colormap.h"

namespace w16::x11 {

bool PaletteLut::Update(const Screen& screen, bool colormapPalette, const PixelFormat& format,
                        SlotSet* changed) {
  *changed = SlotSet{};
  if (colormapPalette) {
    // The slot numbers never change colour: the colormap does.
    if (valid_) return false;
    lut_ = ColormapIndexLut(format);
    valid_ = true;
    return true;
  }
  if (valid_ && screen.paletteVersion() == version_) return false;
  IndexLut lut = BuildIndexLut(screen.systemPalette(), format);
  // Compared before lut_ is overwritten, and called first so that changed is filled even when an
  // invalid table forces a full conversion.
  bool all = ChangedSlots(lut_, lut, changed) || !valid_;
  lut_ = lut;
  version_ = screen.paletteVersion();
  valid_ = true;
  return all;
}

}  // namespace w16::x11
