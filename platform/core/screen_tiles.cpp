/*
 * Keeps two records of the screen. One says what changed since ClearDirty: bits per tile, a list
 * of moves and a range of touched rows that keeps clearing cheap. The other says which free (not
 * static) palette slots the pixels may hold: a slot set per region, a bit per listed pixel, and
 * bulk_ for tiles that may hold free-slot pixels not listed one by one. This second record
 * outlives ClearDirty and leans towards naming too many slots. Reset comes first, and rectangles
 * must already be clipped to the screen.
 */
#include "core/screen_tiles.h"

#include <algorithm>
#include <bit>
#include <initializer_list>

namespace w16 {

namespace {

SlotSet MakeAllFree() {
  SlotSet s{};
  for (unsigned slot = 0; slot < 256; ++slot) {
    // A set is 256 bits in four words: slot 70 is bit 6 of word 1.
    if (!IsStaticSlot(slot)) s[slot >> 6] |= uint64_t{1} << (slot & 63);
  }
  return s;
}

void AddSlot(SlotSet& s, unsigned slot) {
  if (!IsStaticSlot(slot)) s[(slot >> 6) & 3] |= uint64_t{1} << (slot & 63);
}

SlotSet Inverted(const SlotSet& s) {
  SlotSet out{};
  for (unsigned slot = 0; slot < 256; ++slot) {
    // Inverting a pixel turns slot 20 into 235.
    if (s[slot >> 6] >> (slot & 63) & 1) AddSlot(out, 255 - slot);
  }
  return out;
}

// Bits x0 .. x1 - 1 of a row of words.
template <typename Apply>
void ForWords(uint64_t* row, int x0, int x1, Apply&& apply) {
  if (x1 <= x0) return;
  int w0 = x0 >> 6, w1 = (x1 - 1) >> 6;
  // For x0 = 60 and x1 = 70, first covers bits 60 to 63 of word 0 and last covers bits 0 to 5 of
  // word 1.
  uint64_t first = ~uint64_t{0} << (x0 & 63);
  uint64_t last = ~uint64_t{0} >> (63 - ((x1 - 1) & 63));
  if (w0 == w1) {
    // Within one word both limits apply, so the masks are combined.
    apply(row[w0], first & last);
    return;
  }
  apply(row[w0], first);
  for (int w = w0 + 1; w < w1; ++w) apply(row[w], ~uint64_t{0});
  apply(row[w1], last);
}

}  // namespace

const SlotSet& AllFreeSlots() {
  static const SlotSet all = MakeAllFree();
  return all;
}

void TileRecord::Reset(int width, int height, int tileShiftX, int tileShiftY, int regionShift) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  shiftX_ = tileShiftX;
  shiftY_ = tileShiftY;
  // A region is at least as large as a tile in both directions, so a tile lies in exactly one
  // region.
  regionShift_ = std::max({regionShift, tileShiftX, tileShiftY});
  // Rounded up, so that a partial tile at the edge counts: 650 pixels in tiles of 16 make 41.
  tilesX_ = (width_ + (1 << shiftX_) - 1) >> shiftX_;
  tilesY_ = (height_ + (1 << shiftY_) - 1) >> shiftY_;
  words_ = (tilesX_ + 63) / 64;
  regionsX_ = (width_ + (1 << regionShift_) - 1) >> regionShift_;
  regionsY_ = (height_ + (1 << regionShift_) - 1) >> regionShift_;
  size_t words = size_t(tilesY_) * words_;
  for (auto* bits : {&dirty_, &whole_, &bulk_, &moved_}) bits->assign(words, 0);
  pixelWords_ = (width_ + 63) / 64;
  listedPixels_.assign(size_t(height_) * pixelWords_, 0);
  moves_.clear();
  logged_.clear();
  logged_.reserve(kMaxLoggedPixels);
  slots_.assign(size_t(regionsX_) * regionsY_, SlotSet{});
  anyDirty_ = false;
  // Top below bottom is the empty range of rows. SetDirty then marks the whole screen, so it has
  // to come after the sizes and this range are set.
  changedTop_ = tilesY_;
  changedBottom_ = 0;
  SetDirty(Span{0, tilesX_, 0, tilesY_});
}

void TileRecord::ClearListedPixels(const DirtyRect& r) {
  for (int y = r.top; y < r.bottom; ++y) {
    ForWords(listedPixels_.data() + size_t(y) * pixelWords_, r.left, r.right,
             [](uint64_t& w, uint64_t m) { w &= ~m; });
  }
}

TileRecord::Span TileRecord::TilesOf(const DirtyRect& r) const {
  // Right and bottom are exclusive, hence the - 1. With tiles of 16, pixels 10 to 32 (right = 33)
  // touch tiles 0 to 2. The rectangle must not be empty.
  return Span{r.left >> shiftX_, ((r.right - 1) >> shiftX_) + 1, r.top >> shiftY_,
              ((r.bottom - 1) >> shiftY_) + 1};
}

TileRecord::Span TileRecord::WholeTilesOf(const DirtyRect& r) const {
  // A tile cut by the screen's edge is whole when r reaches that edge.
  int tw = 1 << shiftX_, th = 1 << shiftY_;
  // Rounds inwards: with tiles of 16, left = 10 and right = 33 leave only tile 1.
  Span s{(r.left + tw - 1) >> shiftX_, r.right >= width_ ? tilesX_ : r.right >> shiftX_,
         (r.top + th - 1) >> shiftY_, r.bottom >= height_ ? tilesY_ : r.bottom >> shiftY_};
  // A rectangle inside a single tile rounds to an end before its start, which becomes an empty
  // span.
  if (s.x1 < s.x0) s.x1 = s.x0;
  if (s.y1 < s.y0) s.y1 = s.y0;
  return s;
}

// One pass over the rows for all the bit sets a write marks.
template <typename... Bits>
void TileRecord::SetBits(const Span& s, Bits&... bits) {
  if (s.x1 <= s.x0) return;
  int w0 = s.x0 >> 6, w1 = (s.x1 - 1) >> 6;
  uint64_t first = ~uint64_t{0} << (s.x0 & 63);
  uint64_t last = ~uint64_t{0} >> (63 - ((s.x1 - 1) & 63));
  // With a single word both ORs below use the same combined mask, so the second changes nothing.
  if (w0 == w1) first = last = first & last;
  for (int ty = s.y0; ty < s.y1; ++ty) {
    size_t row = size_t(ty) * words_;
    ((bits[row + w0] |= first), ...);
    for (int w = w0 + 1; w < w1; ++w) ((bits[row + w] = ~uint64_t{0}), ...);
    ((bits[row + w1] |= last), ...);
  }
}

void TileRecord::ClearBits(std::vector<uint64_t>& bits, const Span& s) {
  for (int ty = s.y0; ty < s.y1; ++ty) {
    ForWords(bits.data() + size_t(ty) * words_, s.x0, s.x1,
             [](uint64_t& w, uint64_t m) { w &= ~m; });
  }
}

template <typename... More>
void TileRecord::SetDirty(const Span& s, More&... more) {
  if (s.x1 <= s.x0 || s.y1 <= s.y0) return;
  SetBits(s, dirty_, whole_, more...);
  NoteRows(s.y0, s.y1);
  anyDirty_ = true;
}

template <typename Update>
void TileRecord::ForRegions(const DirtyRect& r, Update&& update) {
  int shift = regionShift_;
  int rw = 1 << shift, rh = 1 << shift;
  int rx0 = r.left >> shift, rx1 = (r.right - 1) >> shift;
  int ry0 = r.top >> shift, ry1 = (r.bottom - 1) >> shift;
  for (int ry = ry0; ry <= ry1; ++ry) {
    // A region cut off by the screen's edge counts as whole when r reaches that edge.
    bool wholeY = r.top <= ry * rh && r.bottom >= std::min((ry + 1) * rh, height_);
    for (int rx = rx0; rx <= rx1; ++rx) {
      bool wholeX = r.left <= rx * rw && r.right >= std::min((rx + 1) * rw, width_);
      update(slots_[size_t(ry) * regionsX_ + rx], wholeX && wholeY);
    }
  }
}

void TileRecord::MarkChanged(const DirtyRect& r) {
  if (r.empty()) return;
  // Leaves the slot sets, bulk_ and the listed pixels as they were, so it suits writes that bring
  // in no free slot.
  SetDirty(TilesOf(r));
}

void TileRecord::MarkUnknown(const DirtyRect& r) {
  if (r.empty()) return;
  Span s = TilesOf(r);
  SetDirty(s, bulk_);
  ForRegions(r, [](SlotSet& set, bool) { set = AllFreeSlots(); });
}

void TileRecord::ListPixel(int x, int y, unsigned slot) {
  uint64_t& listed = listedPixels_[size_t(y) * pixelWords_ + (x >> 6)];
  uint64_t pixelBit = uint64_t{1} << (x & 63);
  if (IsStaticSlot(slot)) {
    // The slot stays in the region's set, because other pixels there may still hold it.
    listed &= ~pixelBit;
    return;
  }
  AddSlot(slots_[size_t(y >> regionShift_) * regionsX_ + (x >> regionShift_)], slot);
  listed |= pixelBit;
}

void TileRecord::MarkFilled(const DirtyRect& r, unsigned slot) {
  if (r.empty()) return;
  SetDirty(TilesOf(r));
  // The filled pixels hold one slot now: the tiles say which.
  ClearListedPixels(r);
  if (IsStaticSlot(slot)) {
    // Tiles covered only in part keep their bit, since the pixels outside r may still hold free
    // slots.
    ClearBits(bulk_, WholeTilesOf(r));
  } else {
    SetBits(TilesOf(r), bulk_);
  }
  ForRegions(r, [&](SlotSet& set, bool whole) {
    // Old slots can be dropped only when no pixel of the region is left outside the fill;
    // otherwise the new slot is added to them.
    if (whole) set = SlotSet{};
    AddSlot(set, slot);
  });
}

void TileRecord::MarkInverted(const DirtyRect& r) {
  if (r.empty()) return;
  // The listed pixels and bulk_ stay valid: 255 - slot takes static slots to static ones and free
  // slots to free ones.
  SetDirty(TilesOf(r));
  ForRegions(r, [](SlotSet& set, bool) {
    SlotSet inverted = Inverted(set);
    // The old slots are kept beside the inverted ones, since r may cover only part of the region.
    for (int i = 0; i < 4; ++i) set[i] |= inverted[i];
  });
}

bool TileRecord::AnyBit(const std::vector<uint64_t>& bits, const Span& s) const {
  bool any = false;
  for (int ty = s.y0; ty < s.y1 && !any; ++ty) {
    // The const_cast is there because ForWords takes a writable row; the function passed here only
    // reads it.
    ForWords(const_cast<uint64_t*>(bits.data()) + size_t(ty) * words_, s.x0, s.x1,
             [&](uint64_t& w, uint64_t m) { any |= (w & m) != 0; });
  }
  return any;
}

void TileRecord::MarkMoved(const DirtyRect& from, int toX, int toY) {
  DirtyRect to{toX, toY, toX + (from.right - from.left), toY + (from.bottom - from.top)};
  if (to.empty()) return;
  // A source with changes already marked in it, or a full list, is not recorded as a move; the
  // target is then marked as unknown content.
  if (moves_.size() >= kMaxMoves || AnyBit(dirty_, TilesOf(from))) {
    MarkUnknown(to);
    return;
  }
  moves_.push_back(Move{from, toX, toY});
  Span s = TilesOf(to);
  // The target goes into moved_ and not into dirty_, which tells a recorded move from an ordinary
  // write.
  SetBits(s, moved_, bulk_);
  NoteRows(s.y0, s.y1);
  anyDirty_ = true;
  ForRegions(to, [](SlotSet& set, bool) { set = AllFreeSlots(); });
}

void TileRecord::ListFreeSlotPixels(bool on) {
  if (on == listing_) return;
  listing_ = on;
  // Turning the listing on starts from the widest assumption: no pixel listed, every tile in bulk_
  // and every free slot possible. Later fills and clears narrow it down.
  if (!on || width_ == 0 || height_ == 0) return;
  DirtyRect all{0, 0, width_, height_};
  ClearListedPixels(all);
  SetBits(TilesOf(all), bulk_);
  ForRegions(all, [](SlotSet& set, bool) { set = AllFreeSlots(); });
}

void TileRecord::MarkCleared(uint32_t value, unsigned slot) {
  // ClearDirty returns at once while this is false, and lowers it when it runs, so it is set both
  // before and after the call.
  anyDirty_ = true;
  ClearDirty();
  anyDirty_ = true;
  // Set after ClearDirty, which resets it. The dirty bits stay zero: this flag and clearValue_
  // stand for the whole change.
  cleared_ = true;
  clearValue_ = value;
  DirtyRect all{0, 0, width_, height_};
  ClearListedPixels(all);
  std::fill(bulk_.begin(), bulk_.end(), 0);
  ForRegions(all, [&](SlotSet& set, bool) {
    set = SlotSet{};
    AddSlot(set, slot);
  });
}

void TileRecord::ClearDirty() {
  if (!anyDirty_) return;
  cleared_ = false;
  // Zeroes only the rows noted as touched. The slot sets, bulk_ and the listed pixels describe
  // what is on the screen, not what changed, so they are kept.
  if (changedBottom_ > changedTop_) {
    size_t from = size_t(changedTop_) * words_, to = size_t(changedBottom_) * words_;
    for (auto* bits : {&dirty_, &whole_, &moved_}) {
      std::fill(bits->begin() + from, bits->begin() + to, 0);
    }
  }
  changedTop_ = tilesY_;
  changedBottom_ = 0;
  moves_.clear();
  logged_.clear();
  anyDirty_ = false;
}

}  // namespace w16
