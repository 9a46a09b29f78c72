// The table from palette index to the window's pixel that an 8-bit screen
// is converted through, and which palette it was made from: it is made
// again only when the screen's palette moved (or the colormap was lost),
// and says which slots changed, so that a frame converts only the pixels
// that hold them.
#pragma once

#include <cstdint>

#include "core/screen.h"
#include "display/frame/convert.h"

namespace w16::x11 {

class PaletteLut {
 public:
  // Brings the table up to screen's palette. colormapPalette: the window
  // shows slot numbers through its colormap, so the table never changes
  // once made. True when every pixel must be converted again; else
  // changed holds the slots whose pixel changed.
  bool Update(const Screen& screen, bool colormapPalette, const PixelFormat& format,
              SlotSet* changed);
  // The table no longer says what the window shows.
  void Invalidate() { valid_ = false; }
  const uint32_t* data() const { return lut_.data(); }

 private:
  IndexLut lut_{};
  uint64_t version_ = 0;  // the screen's palette version it was made from
  bool valid_ = false;
};

}  // namespace w16::x11
