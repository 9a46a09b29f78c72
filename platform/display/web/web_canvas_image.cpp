/*
 * Keeps an RGBA copy of the screen current while converting as few pixels as it can. Note only
 * widens a pending rectangle; Update empties it, brings size and colour table up to date, then
 * converts the changed pixels and the regions whose colours moved. The table must be refreshed
 * before Convert runs, because at depth 8 Convert takes its colours from it.
 */
#include "display/web/web_canvas_image.h"

#include "display/web/web_screen_upload.h"

#include <algorithm>
#include <utility>

namespace w16::web {

namespace {}  // namespace

void CanvasImage::Note(const Screen& screen) {
  const DirtyRect& r = screen.dirty();
  pending_ = Union(pending_, r);
}

DirtyRect CanvasImage::Update(const Screen& screen) {
  const Surface& surface = screen.surface();
  DirtyRect changed = pending_;
  pending_ = DirtyRect{};
  bool reshaped =
      surface.width() != width_ || surface.height() != height_ || surface.depth() != depth_;
  if (reshaped) {
    width_ = surface.width();
    height_ = surface.height();
    depth_ = surface.depth();
    rgba_.assign(size_t(width_) * height_ * 4, 0);
  }
  bool all = reshaped;
  SlotSet moved{};
  if (depth_ == 8 && (!lutValid_ || screen.paletteVersion() != lutVersion_)) {
    all = all || !lutValid_;
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t colour = RgbaOf(screen.ColourOf(i));
      if (colour == lut_[i]) continue;
      // A moved slot i sets bit i % 64 of word i / 64, so slot 70 sets bit 6 of word 1. A static
      // slot sets no bit and has the whole image converted instead.
      if (IsStaticSlot(i))
        all = true;
      else
        moved[i / 64] |= uint64_t{1} << (i % 64);
      lut_[i] = colour;
    }
    lutVersion_ = screen.paletteVersion();
    lutValid_ = true;
  }
  if (all) changed = DirtyRect{0, 0, width_, height_};
  // The pending rectangle may date from before the screen shrank, and Convert checks no bounds
  // itself.
  changed = Intersect(changed, DirtyRect{0, 0, width_, height_});
  if (!surface.empty()) {
    if (!changed.empty()) Convert(surface, changed);
    if (!all && moved != SlotSet{}) {
      DirtyRect recoloured = ConvertRegionsShowing(screen, moved);
      changed = Union(changed, recoloured);
    }
  }
  return changed;
}

// With a region shift of 4, region (2, 1) spans x 32 to 48 and y 16 to 32, less what lies past the
// image's edge. The returned bounds can enclose regions that were skipped.
DirtyRect CanvasImage::ConvertRegionsShowing(const Screen& screen, const SlotSet& moved) {
  const TileRecord& tiles = screen.tiles();
  const int side = 1 << tiles.regionShift();
  DirtyRect bounds;
  for (int ry = 0; ry < tiles.regionsY(); ++ry) {
    for (int rx = 0; rx < tiles.regionsX(); ++rx) {
      if (!Intersects(tiles.regionSlots(rx, ry), moved)) continue;
      DirtyRect r = Intersect(DirtyRect{rx * side, ry * side, (rx + 1) * side, (ry + 1) * side},
                              DirtyRect{0, 0, width_, height_});
      if (r.empty()) continue;
      Convert(screen.surface(), r);
      bounds = Union(bounds, r);
    }
  }
  return bounds;
}

// Rows of the image are packed, width_ words each, so r must lie within both image and surface.
void CanvasImage::Convert(const Surface& surface, const DirtyRect& r) {
  int count = r.right - r.left;
  for (int y = r.top; y < r.bottom; ++y) {
    uint32_t* out = reinterpret_cast<uint32_t*>(rgba_.data()) + size_t(y) * width_ + r.left;
    if (depth_ == 8) {
      const uint8_t* in = surface.row8(y) + r.left;
      for (int x = 0; x < count; ++x) out[x] = lut_[in[x]];
    } else {
      const uint32_t* in = surface.row32(y) + r.left;
      for (int x = 0; x < count; ++x) out[x] = RgbaOf(in[x]);
    }
  }
}

}  // namespace w16::web
