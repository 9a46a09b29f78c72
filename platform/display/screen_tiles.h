// The screen's record of what changed since it was last shown, kept by tiles,
// so that scattered pixels cost only the tiles they fall in. Beside it, what
// each part of the screen may hold: a bit per tile for "may hold a free
// palette slot (10-245)", and per region of tiles the set of those slots. A
// palette change then reconverts only the tiles that can show it; the static
// colours never animate, so a black background costs nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace w16 {

struct DirtyRect {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
  bool empty() const { return right <= left || bottom <= top; }
};

// Bit s stands for system palette slot s.
using SlotSet = std::array<uint64_t, 4>;

constexpr bool IsStaticSlot(unsigned slot) { return slot < 10 || slot > 245; }
inline bool Intersects(const SlotSet& a, const SlotSet& b) {
  return ((a[0] & b[0]) | (a[1] & b[1]) | (a[2] & b[2]) | (a[3] & b[3])) != 0;
}
// Every free slot: what a tile may hold after a write nobody described.
const SlotSet& AllFreeSlots();

class TileRecord {
 public:
  // Tiles of 8 x 8 pixels and regions of 8 x 8 tiles, measured against
  // other sizes with bench/present_bench (docs/performance.md).
  static constexpr int kTileShiftX = 3, kTileShiftY = 3, kRegionShift = 3;

  // Everything dirty, nothing known to hold a free slot (zeroed pixels).
  void Reset(int width, int height, int tileShiftX = kTileShiftX, int tileShiftY = kTileShiftY,
             int regionShift = kRegionShift);

  // The writes; rectangles and points are already clipped to the screen.
  // MarkChanged: dirty, and what the pixels may hold is no different.
  void MarkChanged(const DirtyRect& r);
  // Anything may be there now.
  void MarkUnknown(const DirtyRect& r);
  void MarkPixel(int x, int y, unsigned slot);
  // Every pixel of r holds slot.
  void MarkFilled(const DirtyRect& r, unsigned slot);
  // Every pixel of r was inverted: slot s became 255 - s, which keeps the
  // static colours static.
  void MarkInverted(const DirtyRect& r);

  void ClearDirty();
  bool anyDirty() const { return anyDirty_; }

  // Single pixels are remembered one by one, up to this many a frame, so
  // that a frame of scattered pixels converts just those; past it, their
  // tiles are converted whole.
  static constexpr std::size_t kMaxLoggedPixels = 16384;
  // (y << 16) | x of each pixel logged since ClearDirty, in order, repeats
  // possible.
  const std::vector<uint32_t>& loggedPixels() const { return logged_; }

  int width() const { return width_; }
  int height() const { return height_; }
  int tileShiftX() const { return shiftX_; }
  int tileShiftY() const { return shiftY_; }
  int regionShift() const { return regionShift_; }
  int tilesX() const { return tilesX_; }
  int tilesY() const { return tilesY_; }
  int regionsX() const { return regionsX_; }
  int wordsPerRow() const { return words_; }
  // Row ty of tiles, a bit a tile (tile tx is bit tx % 64 of word tx / 64):
  // the tiles changed in any way, the tiles changed by more than the logged
  // pixels, and the tiles that may hold a free slot.
  const uint64_t* dirtyRow(int ty) const { return dirty_.data() + std::size_t(ty) * words_; }
  const uint64_t* wholeRow(int ty) const { return whole_.data() + std::size_t(ty) * words_; }
  const uint64_t* freeSlotRow(int ty) const { return free_.data() + std::size_t(ty) * words_; }
  const SlotSet& regionSlots(int rx, int ry) const { return slots_[std::size_t(ry) * regionsX_ + rx]; }

 private:
  struct Span {
    int x0, x1, y0, y1;  // tiles, exclusive ends
  };
  Span TilesOf(const DirtyRect& r) const;
  // The tiles r covers whole, possibly none.
  Span WholeTilesOf(const DirtyRect& r) const;
  void SetDirty(const Span& s);
  void SetBits(std::vector<uint64_t>& bits, const Span& s);
  void ClearBits(std::vector<uint64_t>& bits, const Span& s);
  template <typename Update>
  void ForRegions(const DirtyRect& r, Update&& update);

  int width_ = 0, height_ = 0;
  int shiftX_ = kTileShiftX, shiftY_ = kTileShiftY, regionShift_ = kRegionShift;
  int tilesX_ = 0, tilesY_ = 0, words_ = 0;
  int regionsX_ = 0, regionsY_ = 0;
  bool anyDirty_ = false;
  std::vector<uint64_t> dirty_;
  std::vector<uint64_t> whole_;
  std::vector<uint64_t> free_;
  std::vector<uint32_t> logged_;
  std::vector<SlotSet> slots_;
};

}  // namespace w16
