#include "display/x11/x11_stale_tiles.h"

#include <algorithm>

namespace w16::x11 {

bool StaleTiles::FitTo(const TileRecord& tiles) {
  size_t tileWords = size_t(tiles.tilesY()) * tiles.wordsPerRow();
  if (stale_.size() == tileWords && shiftX_ == tiles.tileShiftX() &&
      shiftY_ == tiles.tileShiftY() && words_ == tiles.wordsPerRow()) {
    return false;
  }
  stale_.assign(tileWords, 0);
  forced_.assign(tileWords, 0);
  shiftX_ = tiles.tileShiftX();
  shiftY_ = tiles.tileShiftY();
  words_ = tiles.wordsPerRow();
  return true;
}

void StaleTiles::Clear() {
  std::fill(stale_.begin(), stale_.end(), 0);
  std::fill(forced_.begin(), forced_.end(), 0);
}

void StaleTiles::ClearStale() { std::fill(stale_.begin(), stale_.end(), 0); }

void StaleTiles::MarkAll() { std::fill(stale_.begin(), stale_.end(), ~uint64_t{0}); }

void StaleTiles::Mark(const std::vector<uint64_t>& tiles, int top, int bottom) {
  const size_t words = size_t(words_);
  const size_t end = std::min({size_t(bottom) * words, tiles.size(), stale_.size()});
  for (size_t w = size_t(top) * words; w < end; ++w) stale_[w] |= tiles[w];
}

}  // namespace w16::x11
