/*
 * Keeps the palette, the surface and the change record in step. Reset restores the static colours
 * and allocates the surface, MarkDirty widens one bounding rectangle and counts the change, and
 * ColourOf reads a pixel through the palette at depth 8.
 */
#include "display/screen.h"

#include <algorithm>

namespace w16 {

const std::array<PALETTEENTRY, 20> kStaticColours = {{
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},
    {0, 0, 128, 0},     {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0},
    {192, 220, 192, 0}, {166, 202, 240, 0}, {255, 251, 240, 0}, {160, 160, 164, 0},
    {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
    {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
}};

int StaticColourSlot(int i) { return i < 10 ? i : 236 + i; }

bool Screen::Reset(int width, int height, int depth) {
  systemPalette_.fill(PALETTEENTRY{0, 0, 0, 0});
  for (int i = 0; i < 20; ++i) systemPalette_[StaticColourSlot(i)] = kStaticColours[i];
  ++paletteVersion_;
  dirty_ = DirtyRect{};
  bool ok = surface_.Allocate(width, height, depth);
  // Must follow Allocate, since the rectangle is clipped to the surface's new size.
  MarkAllDirty();
  return ok;
}

void Screen::MarkDirty(int left, int top, int right, int bottom) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, width());
  bottom = std::min(bottom, height());
  // A rectangle wholly off the screen does not count as a change.
  if (right <= left || bottom <= top) return;
  ++changeCount_;
  if (dirty_.empty()) {
    dirty_ = DirtyRect{left, top, right, bottom};
    return;
  }
  // One rectangle covers everything: marking 0,0-2,2 and then 10,10-12,12 leaves 0,0-12,12,
  // untouched pixels included.
  dirty_.left = std::min(dirty_.left, left);
  dirty_.top = std::min(dirty_.top, top);
  dirty_.right = std::max(dirty_.right, right);
  dirty_.bottom = std::max(dirty_.bottom, bottom);
}

uint32_t Screen::ColourOf(uint32_t pixel) const {
  if (depth() != 8) return pixel & 0xFFFFFF;
  const PALETTEENTRY& e = systemPalette_[pixel & 0xFF];
  return (uint32_t{e.peRed} << 16) | (uint32_t{e.peGreen} << 8) | e.peBlue;
}

Screen& TheScreen() {
  static Screen screen;
  return screen;
}

}  // namespace w16
