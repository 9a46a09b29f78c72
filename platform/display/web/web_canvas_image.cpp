#include "display/web/web_canvas_image.h"

#include <utility>

namespace w16::web {

namespace {

// A canvas reads R, G, B, A bytes; on a little-endian machine (WebAssembly
// is one) that is the word A<<24 | B<<16 | G<<8 | R.
uint32_t Rgba(uint32_t rgb) {
  return 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

}  // namespace

DirtyRect CanvasImage::Update(Screen& screen) {
  const Surface& surface = std::as_const(screen).surface();
  DirtyRect changed = screen.dirty();
  bool reshaped = surface.width() != width_ || surface.height() != height_ || surface.depth() != depth_;
  if (reshaped) {
    width_ = surface.width();
    height_ = surface.height();
    depth_ = surface.depth();
    rgba_.assign(size_t(width_) * height_ * 4, 0);
  }
  bool all = reshaped;
  if (depth_ == 8 && (!lutValid_ || screen.paletteVersion() != lutVersion_)) {
    std::array<uint32_t, 256> lut;
    for (uint32_t i = 0; i < 256; ++i) lut[i] = Rgba(screen.ColourOf(i));
    all = all || !lutValid_ || lut != lut_;
    lut_ = lut;
    lutVersion_ = screen.paletteVersion();
    lutValid_ = true;
  }
  if (all) changed = DirtyRect{0, 0, width_, height_};
  changed = Overlap(changed, DirtyRect{0, 0, width_, height_});
  if (!changed.empty() && !surface.empty()) Convert(surface, changed);
  screen.ClearDirty();
  return changed;
}

void CanvasImage::Convert(const Surface& surface, const DirtyRect& r) {
  int count = r.right - r.left;
  for (int y = r.top; y < r.bottom; ++y) {
    uint32_t* out = reinterpret_cast<uint32_t*>(rgba_.data()) + size_t(y) * width_ + r.left;
    if (depth_ == 8) {
      const uint8_t* in = surface.row8(y) + r.left;
      for (int x = 0; x < count; ++x) out[x] = lut_[in[x]];
    } else {
      const uint32_t* in = surface.row32(y) + r.left;
      for (int x = 0; x < count; ++x) out[x] = Rgba(in[x]);
    }
  }
}

}  // namespace w16::web
