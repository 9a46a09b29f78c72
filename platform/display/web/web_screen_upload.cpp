/*
 * Gathers changed rectangles in Note and hands them over once in Take, along with the palette if a
 * colour differs from the copy kept here.
 */
#include "display/web/web_screen_upload.h"

#include <algorithm>

namespace w16::web {

void ScreenUpload::Note(const Screen& screen) { pending_ = Union(pending_, screen.dirty()); }

ScreenUpload::Changes ScreenUpload::Take(const Screen& screen) {
  const Surface& surface = screen.surface();
  Changes changes;
  bool reshaped =
      surface.width() != width_ || surface.height() != height_ || surface.depth() != depth_;
  if (reshaped) {
    width_ = surface.width();
    height_ = surface.height();
    depth_ = surface.depth();
    // Replaces what was gathered, whose coordinates belong to the old shape.
    pending_ = DirtyRect{0, 0, width_, height_};
  }
  changes.pixels = Intersect(pending_, DirtyRect{0, 0, width_, height_});
  pending_ = DirtyRect{};
  if (surface.empty()) changes.pixels = DirtyRect{};
  if (depth_ == 8 && (reshaped || screen.paletteVersion() != paletteVersion_)) {
    bool moved = reshaped;
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t colour = RgbaOf(screen.ColourOf(i));
      // A new palette version alone sends nothing; some colour must differ.
      moved = moved || colour != palette_[i];
      palette_[i] = colour;
    }
    paletteVersion_ = screen.paletteVersion();
    // Points into this object, so the next Take may overwrite it.
    if (moved) changes.palette = palette_.data();
  }
  return changes;
}

}  // namespace w16::web
