// The tiles of the screen's record that the window shows right but the
// window's image does not hold right (the server moved them, or drew them
// as points): before a put covers one, or an exposure shows it, it must be
// converted again. Forced tiles are stale ones an exposure found while the
// screen was not at hand: the next frame converts and sends them.
#pragma once

#include <cstdint>
#include <vector>

#include "core/rect.h"
#include "core/screen_tiles.h"
#include "display/frame/present_plan.h"

namespace w16::x11 {

class StaleTiles {
 public:
  // Sizes the sets as the record's tiles; true when that changed them (and
  // emptied them).
  bool FitTo(const TileRecord& tiles);
  bool empty() const { return stale_.empty(); }

  // Nothing is stale, or forced: the whole image was converted.
  void Clear();
  // Nothing is stale any more; forced tiles stay.
  void ClearStale();
  // Every tile is stale: the window was filled around the image.
  void MarkAll();
  // The tiles of row ty (wordsPerRow words, a bit a tile).
  uint64_t* row(int ty) { return stale_.data() + size_t(ty) * size_t(words_); }
  // The bits of rows top .. bottom - 1 of tiles marked stale too.
  void Mark(const std::vector<uint64_t>& tiles, int top, int bottom);

  // What the frame's plan reads and updates; it takes the forced tiles.
  ImageState ForPlan(bool movesShown, const std::vector<uint64_t>* recoloured) {
    ImageState state{&stale_, &forced_, movesShown, recoloured, true, forcedPending_};
    forcedPending_ = false;
    return state;
  }

  // The stale tiles in r (screen pixels): with convert, each is handed to
  // convert (as its screen rectangle) and is stale no more; without, each
  // is forced. True when there were any.
  template <typename Convert>
  bool Take(const DirtyRect& r, bool haveScreen, const Convert& convert);

 private:
  std::vector<uint64_t> stale_, forced_;
  bool forcedPending_ = false;  // forced_ may hold a tile
  int shiftX_ = 0, shiftY_ = 0, words_ = 0;
};

template <typename Convert>
bool StaleTiles::Take(const DirtyRect& r, bool haveScreen, const Convert& convert) {
  const int sx = shiftX_, sy = shiftY_;
  bool any = false;
  for (int ty = r.top >> sy; ty <= (r.bottom - 1) >> sy; ++ty) {
    uint64_t* stale = stale_.data() + size_t(ty) * size_t(words_);
    uint64_t* forced = forced_.data() + size_t(ty) * size_t(words_);
    for (int tx = r.left >> sx; tx <= (r.right - 1) >> sx; ++tx) {
      const uint64_t bit = uint64_t{1} << (tx & 63);
      if (!(stale[tx >> 6] & bit)) continue;
      any = true;
      if (!haveScreen) {
        forced[tx >> 6] |= bit;
        forcedPending_ = true;
        continue;
      }
      stale[tx >> 6] &= ~bit;
      convert(DirtyRect{tx << sx, ty << sy, (tx + 1) << sx, (ty + 1) << sy});
    }
  }
  return any;
}

}  // namespace w16::x11
