// The screen's record of what changed since it was last shown, kept by tiles,
// so that scattered pixels cost only the tiles they fall in, and of where
// the free palette slots (10-245) may be, so that a palette change costs
// only the pixels that can show it: the static colours never animate, so a
// black background costs nothing.
//
// Where the free slots may be is kept two ways. Pixels set one at a time
// with a free slot are listed a bit a pixel (set again with a static colour
// or filled over, they leave the list), so a palette change reads them in
// screen order, once each, however often they were drawn. Anything else that may leave a free slot
// behind (a block copy, a fill with a free slot) sets a bit on its tiles, which a palette change
// scans. A fill with a static colour clears both for the tiles it covers whole. Per region of 64 x
// 64 pixels a set of the free slots that may be there lets a palette change skip regions whose
// slots did not move.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/surface.h"

namespace w16 {

// Bit s stands for system palette slot s.
using SlotSet = std::array<uint64_t, 4>;

constexpr bool IsStaticSlot(unsigned slot) { return slot < 10 || slot > 245; }
inline bool Intersects(const SlotSet& a, const SlotSet& b) {
  return ((a[0] & b[0]) | (a[1] & b[1]) | (a[2] & b[2]) | (a[3] & b[3])) != 0;
}
// Every free slot: what a region may hold after a write nobody described.
const SlotSet& AllFreeSlots();

// A pixel's position in the record's lists.
constexpr uint32_t PackPixel(int x, int y) { return uint32_t(y) << 16 | uint32_t(x); }
constexpr int PixelX(uint32_t p) { return int(p & 0xFFFF); }
constexpr int PixelY(uint32_t p) { return int(p >> 16); }

class TileRecord {
 public:
  // Tiles of 16 x 2 pixels (a cache line of a 32-bit image row, two rows
  // high) and regions of 64 x 64; docs/performance.md says how they were
  // chosen.
  static constexpr int kTileShiftX = 4, kTileShiftY = 1, kRegionShift = 6;
  // Pixels logged one by one a frame; past it, their tiles convert whole.
  static constexpr std::size_t kMaxLoggedPixels = 16384;

  // Everything dirty, nothing holding a free slot (zeroed pixels). The
  // shifts are log2 of the tile's width and height and of the region's
  // side, in pixels; a region is at least a tile.
  void Reset(int width, int height, int tileShiftX = kTileShiftX, int tileShiftY = kTileShiftY,
             int regionShift = kRegionShift);

  // The writes; rectangles and points are already clipped to the screen.
  // MarkChanged: dirty, and what the pixels may hold is no different.
  void MarkChanged(const DirtyRect& r);
  // Anything may be there now.
  void MarkUnknown(const DirtyRect& r);
  [[gnu::always_inline]] void MarkPixel(int x, int y, unsigned slot) {
    int tx = x >> shiftX_, ty = y >> shiftY_;
    size_t word = size_t(ty) * words_ + (tx >> 6);
    uint64_t bit = uint64_t{1} << (tx & 63);
    dirty_[word] |= bit;
    NoteRows(ty, ty + 1);
    anyDirty_ = true;
    if (logged_.size() < kMaxLoggedPixels) {
      logged_.push_back(PackPixel(x, y));
    } else {
      whole_[word] |= bit;
    }
    if (listing_) ListPixel(x, y, slot);
  }
  // Every pixel of r holds slot.
  void MarkFilled(const DirtyRect& r, unsigned slot);
  // Every pixel of r was inverted: slot s became 255 - s, which keeps the
  // static colours static and the free ones free.
  void MarkInverted(const DirtyRect& r);
  // The pixels of from were copied to (toX, toY). When from holds nothing
  // that is still to be shown, the copy is kept as a move, which a display
  // can repeat with what it already shows; otherwise its destination is
  // marked like any write.
  void MarkMoved(const DirtyRect& from, int toX, int toY);

  // The whole screen was filled with one static colour (pixel value
  // value): what came before is covered, so the record drops it and says
  // the frame starts with the fill, which a display can repeat with a fill
  // of its own.
  void MarkCleared(uint32_t value, unsigned slot);
  bool cleared() const { return cleared_; }
  uint32_t clearValue() const { return clearValue_; }

  void ClearDirty();
  bool anyDirty() const { return anyDirty_; }
  // The rows of tiles [changedTop, changedBottom) hold every tile marked
  // dirty or moved since ClearDirty, so that a frame reads and clears only
  // those rows.
  int changedTop() const { return changedTop_; }
  int changedBottom() const { return changedBottom_; }

  // A display that shows palette changes without sending pixels again has
  // no use for where single pixels left free slots: it turns the listing
  // off. Turned on again, the record cannot know what it missed, so every
  // tile may hold any free slot.
  void ListFreeSlotPixels(bool on);
  bool listingFreeSlotPixels() const { return listing_; }

  int width() const { return width_; }
  int height() const { return height_; }
  int tileShiftX() const { return shiftX_; }
  int tileShiftY() const { return shiftY_; }
  int regionShift() const { return regionShift_; }  // pixels
  int tilesX() const { return tilesX_; }
  int tilesY() const { return tilesY_; }
  int regionsX() const { return regionsX_; }
  int regionsY() const { return regionsY_; }
  int wordsPerRow() const { return words_; }

  // Rows of tiles, a bit a tile (tile tx is bit tx % 64 of word tx / 64):
  // changed in any way; changed by more than the logged pixels; may hold a
  // free slot from a write other than a listed pixel.
  const uint64_t* dirtyRow(int ty) const { return Row(dirty_, ty); }
  const uint64_t* wholeRow(int ty) const { return Row(whole_, ty); }
  const uint64_t* bulkRow(int ty) const { return Row(bulk_, ty); }
  // Rows of pixels, a bit a pixel laid out the same way: set one by one
  // with a free slot and not since covered. A block copy over one may have
  // left a static colour there; whoever reads the list checks the pixel.
  const uint64_t* listedPixelRow(int y) const {
    return listedPixels_.data() + std::size_t(y) * pixelWords_;
  }
  int pixelWordsPerRow() const { return pixelWords_; }
  const SlotSet& regionSlots(int rx, int ry) const {
    return slots_[std::size_t(ry) * regionsX_ + rx];
  }
  // PackPixel positions set one by one since ClearDirty (repeats possible).
  const std::vector<uint32_t>& loggedPixels() const { return logged_; }

  // The moves since ClearDirty, in order, and the tiles they wrote (which
  // are not dirty unless something else wrote there too).
  struct Move {
    DirtyRect from;
    int toX, toY;
  };
  // Few moves a frame pay: many are blocks dragged over the same pixels.
  static constexpr std::size_t kMaxMoves = 8;
  bool movesFull() const { return moves_.size() >= kMaxMoves; }
  const std::vector<Move>& moves() const { return moves_; }
  const uint64_t* movedRow(int ty) const { return Row(moved_, ty); }

 private:
  struct Span {
    int x0, x1, y0, y1;  // tiles, exclusive ends
  };
  const uint64_t* Row(const std::vector<uint64_t>& bits, int ty) const {
    return bits.data() + std::size_t(ty) * words_;
  }
  Span TilesOf(const DirtyRect& r) const;
  // The tiles r covers whole, possibly none.
  Span WholeTilesOf(const DirtyRect& r) const;
  template <typename... More>
  void SetDirty(const Span& s, More&... more);
  void NoteRows(int y0, int y1) {
    if (y0 < changedTop_) changedTop_ = y0;
    if (y1 > changedBottom_) changedBottom_ = y1;
  }
  template <typename... Bits>
  void SetBits(const Span& s, Bits&... bits);
  void ClearBits(std::vector<uint64_t>& bits, const Span& s);
  template <typename Update>
  void ForRegions(const DirtyRect& r, Update&& update);
  void ClearListedPixels(const DirtyRect& r);
  void ListPixel(int x, int y, unsigned slot);
  bool AnyBit(const std::vector<uint64_t>& bits, const Span& s) const;

  int width_ = 0, height_ = 0;
  int shiftX_ = kTileShiftX, shiftY_ = kTileShiftY, regionShift_ = kRegionShift;
  int tilesX_ = 0, tilesY_ = 0, words_ = 0;
  int regionsX_ = 0, regionsY_ = 0;
  bool anyDirty_ = false;
  int changedTop_ = 0, changedBottom_ = 0;
  int pixelWords_ = 0;
  bool listing_ = true;
  bool cleared_ = false;
  uint32_t clearValue_ = 0;
  std::vector<uint64_t> dirty_, whole_, bulk_, moved_;
  std::vector<uint64_t> listedPixels_;
  std::vector<Move> moves_;
  std::vector<uint32_t> logged_;
  std::vector<SlotSet> slots_;
};

}  // namespace w16
