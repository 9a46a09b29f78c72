// The emulated screen: one framebuffer, the system palette that colours it in
// depth 8, and the record of what changed since the display last showed it.
#pragma once

#include <array>
#include <cstdint>

#include "core/screen_tiles.h"
#include "core/surface.h"
#include "w16/types.h"

namespace w16 {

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

  // Every drawing operation marks the screen pixels it may have changed;
  // the ones that know what they wrote say so, which keeps the tiles'
  // palette record tight. Rectangles are clipped here.
  void MarkDirty(int left, int top, int right, int bottom);  // anything may be there
  void MarkAllDirty() { MarkDirty(0, 0, width(), height()); }
  // Whether (x, y), inside the screen, already holds value in a tile marked
  // since the record was last read: setting it again changes nothing a
  // display shows. The tile is asked first, as its bit is in cache and a
  // new pixel's own line may not be.
  [[gnu::always_inline]] bool HoldsMarked(int x, int y, uint32_t value) const {
    if (tiles_.width() != width() || tiles_.height() != height()) return false;
    const int tx = x >> tiles_.tileShiftX();
    const uint64_t word = tiles_.dirtyRow(y >> tiles_.tileShiftY())[tx >> 6];
    return (word >> (tx & 63) & 1) != 0 && surface_.Get(x, y) == value;
  }
  // Inline, forced: a saver plotting points calls it thousands of times a
  // frame, and the WebAssembly build otherwise keeps it a call.
  [[gnu::always_inline]] void MarkPixel(int x, int y, uint32_t value) {
    if (unsigned(x) >= unsigned(width()) || unsigned(y) >= unsigned(height())) return;
    if (tiles_.width() != width() || tiles_.height() != height()) FollowSurface();
    ++changeCount_;
    if (dirty_.empty()) {
      dirty_ = DirtyRect{x, y, x + 1, y + 1};
    } else {
      dirty_.left = x < dirty_.left ? x : dirty_.left;
      dirty_.top = y < dirty_.top ? y : dirty_.top;
      dirty_.right = x >= dirty_.right ? x + 1 : dirty_.right;
      dirty_.bottom = y >= dirty_.bottom ? y + 1 : dirty_.bottom;
    }
    // Depth 24 has no palette: every value is as good as a static one.
    tiles_.MarkPixel(x, y, palette() ? value & 0xFF : 0);
  }
  void MarkFilled(const DirtyRect& r, uint32_t value);
  void MarkInverted(const DirtyRect& r);
  // The pixels of from (on the screen) were copied to (toX, toY).
  void MarkMoved(const DirtyRect& from, int toX, int toY);
  // The bounding box of what changed, and the changed tiles themselves.
  const DirtyRect& dirty() const { return dirty_; }
  const TileRecord& tiles() const { return tiles_; }
  void ListFreeSlotPixels(bool on) { tiles_.ListFreeSlotPixels(on); }
  void ClearDirty() {
    dirty_ = DirtyRect{};
    tiles_.ClearDirty();
  }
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
  TileRecord tiles_;

  // Clips r, counts the change and grows the bounding box; false when
  // nothing is left. The tiles follow the surface when it was reallocated
  // behind the screen's back.
  bool Note(DirtyRect* r);
  void FollowSurface();
  bool palette() const { return surface_.depth() == 8; }
};

Screen& TheScreen();

// The 20 static colours of the system palette, in slots 0-9 and 246-255;
// the default logical palette lists them in this order.
extern const std::array<PALETTEENTRY, 20> kStaticColours;
int StaticColourSlot(int defaultPaletteIndex);  // 0-9 -> 0-9, 10-19 -> 246-255

}  // namespace w16
