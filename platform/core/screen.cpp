/*
 * Turns drawing operations into records of what changed. A Mark call first goes through Note,
 * which clips the rectangle, counts the change and grows the bounding box, and then hands the
 * clipped rectangle to the tile record in the most exact form that is known. In depth 8 the tile
 * record also follows palette slots; in other depths only the change itself matters. Reset has to
 * run before drawing, since it sizes both the surface and the tiles.
 */
#include "core/screen.h"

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
  // Zeroed pixels are static black: all of it changed, none of it animates.
  tiles_.Reset(this->width(), this->height());
  DirtyRect all{0, 0, this->width(), this->height()};
  // Comes after tiles_.Reset: with the sizes already equal, Note does not call FollowSurface,
  // which would mark all slots as possibly present.
  Note(&all);
  return ok;
}

bool Screen::Note(DirtyRect* r) {
  r->left = std::max(r->left, 0);
  r->top = std::max(r->top, 0);
  r->right = std::min(r->right, width());
  r->bottom = std::min(r->bottom, height());
  if (r->empty()) return false;
  // Has to happen before the caller marks tiles, because the tile indexes depend on the current
  // size.
  if (tiles_.width() != width() || tiles_.height() != height()) FollowSurface();
  ++changeCount_;
  if (dirty_.empty()) {
    dirty_ = *r;
  } else {
    dirty_.left = std::min(dirty_.left, r->left);
    dirty_.top = std::min(dirty_.top, r->top);
    dirty_.right = std::max(dirty_.right, r->right);
    dirty_.bottom = std::max(dirty_.bottom, r->bottom);
  }
  return true;
}

void Screen::FollowSurface() {
  tiles_.Reset(width(), height());
  // Nothing is known about the pixels of a surface allocated elsewhere, so any slot may be in
  // them.
  tiles_.MarkUnknown(DirtyRect{0, 0, width(), height()});
}

void Screen::MarkDirty(int left, int top, int right, int bottom) {
  DirtyRect r{left, top, right, bottom};
  if (!Note(&r)) return;
  if (palette()) {
    tiles_.MarkUnknown(r);
  } else {
    tiles_.MarkChanged(r);
  }
}

void Screen::MarkFilled(const DirtyRect& rect, uint32_t value) {
  DirtyRect r = rect;
  if (!Note(&r)) return;
  // Without a palette, slot 0 stands in for every value: it is static and adds nothing to the slot
  // sets.
  unsigned slot = palette() ? value & 0xFF : 0;
  // A fill of the whole screen with a static colour replaces everything recorded so far, so it is
  // kept as one clear.
  if (r == DirtyRect{0, 0, width(), height()} && IsStaticSlot(slot)) {
    tiles_.MarkCleared(value, slot);
  } else {
    tiles_.MarkFilled(r, slot);
  }
}

void Screen::MarkInverted(const DirtyRect& rect) {
  DirtyRect r = rect;
  if (!Note(&r)) return;
  if (palette()) {
    tiles_.MarkInverted(r);
  } else {
    tiles_.MarkChanged(r);
  }
}

uint32_t Screen::ColourOf(uint32_t pixel) const {
  if (depth() != 8) return pixel & 0xFFFFFF;
  // After Reset, pixel 9 has the entry 166, 202, 240 and gives 0xA6CAF0.
  const PALETTEENTRY& e = systemPalette_[pixel & 0xFF];
  return (uint32_t{e.peRed} << 16) | (uint32_t{e.peGreen} << 8) | e.peBlue;
}

void Screen::MarkMoved(const DirtyRect& from, int toX, int toY) {
  DirtyRect r{toX, toY, toX + (from.right - from.left), toY + (from.bottom - from.top)};
  DirtyRect clipped = r;
  if (!Note(&clipped)) return;
  // A move is recorded as such only when source and target both lie wholly on the screen. Once the
  // target is clipped, it no longer matches the source rectangle, and pixels from outside the
  // screen have no tiles to refer to.
  bool inside = clipped == r && from.left >= 0 && from.top >= 0 && from.right <= width() &&
                from.bottom <= height();
  if (!inside && palette()) {
    tiles_.MarkUnknown(clipped);
  } else if (!inside) {
    tiles_.MarkChanged(clipped);
  } else {
    tiles_.MarkMoved(from, toX, toY);
  }
}

Screen& TheScreen() {
  static Screen screen;
  return screen;
}

}  // namespace w16
