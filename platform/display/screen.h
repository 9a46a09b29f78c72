// The emulated screen: one framebuffer, the system palette that colours it in
// depth 8, and the record of what changed since the display last showed it.
#pragma once

#include <array>
#include <cstdint>

#include "gdi/surface.h"
#include "w16/types.h"

namespace w16 {

struct DirtyRect {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
  bool empty() const { return right <= left || bottom <= top; }
};

class Screen {
 public:
  bool Reset(int width, int height, int depth);

  Surface& surface() { return surface_; }
  const Surface& surface() const { return surface_; }
  int width() const { return surface_.width(); }
  int height() const { return surface_.height(); }
  int depth() const { return surface_.depth(); }

  // The 256 system palette slots (depth 8). Whoever changes an entry calls
  // PaletteChanged, so that cached index-to-colour tables are rebuilt.
  std::array<PALETTEENTRY, 256>& systemPalette() { return systemPalette_; }
  const std::array<PALETTEENTRY, 256>& systemPalette() const { return systemPalette_; }
  void PaletteChanged() { ++paletteVersion_; }
  uint64_t paletteVersion() const { return paletteVersion_; }

  // Every drawing operation marks the screen pixels it may have changed.
  void MarkDirty(int left, int top, int right, int bottom);
  void MarkAllDirty() { MarkDirty(0, 0, width(), height()); }
  const DirtyRect& dirty() const { return dirty_; }
  void ClearDirty() { dirty_ = DirtyRect{}; }
  // Counts every change, so a consumer can tell whether anything moved.
  uint64_t changeCount() const { return changeCount_ + paletteVersion_; }

  // The colour of a pixel value as shown (0x00RRGGBB).
  uint32_t ColourOf(uint32_t pixel) const;

 private:
  Surface surface_;
  std::array<PALETTEENTRY, 256> systemPalette_{};
  uint64_t paletteVersion_ = 0;
  uint64_t changeCount_ = 0;
  DirtyRect dirty_;
};

Screen& TheScreen();

// The 20 static colours of the system palette, in slots 0-9 and 246-255;
// the default logical palette lists them in this order.
extern const std::array<PALETTEENTRY, 20> kStaticColours;
int StaticColourSlot(int defaultPaletteIndex);  // 0-9 -> 0-9, 10-19 -> 246-255

}  // namespace w16
