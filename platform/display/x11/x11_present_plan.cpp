#include "display/x11/x11_present_plan.h"

#include <algorithm>
#include <bit>

namespace w16::x11 {

namespace {

// The tiles of each column whose region may hold a changed slot, for one
// row of regions.
void RegionHits(const TileRecord& tiles, const SlotSet& changed, int ry,
                std::vector<uint64_t>* hits) {
  hits->assign(size_t(tiles.wordsPerRow()), 0);
  int shift = tiles.regionShift();
  for (int rx = 0; rx < tiles.regionsX(); ++rx) {
    if (!Intersects(tiles.regionSlots(rx, ry), changed)) continue;
    int x0 = rx << shift, x1 = std::min((rx + 1) << shift, tiles.tilesX());
    for (int tx = x0; tx < x1; ++tx) (*hits)[size_t(tx >> 6)] |= uint64_t{1} << (tx & 63);
  }
}

// Collects the put spans of one row of tiles, extending the previous row's
// rectangles where a span lies exactly below one of them.
class PutMerger {
 public:
  PutMerger(std::vector<DirtyRect>* out, std::vector<size_t>* above,
            std::vector<size_t>* current)
      : out_(out), above_(*above), current_(*current) {
    above_.clear();
    current_.clear();
  }

  void Span(int left, int right, int top, int bottom, int gap) {
    if (pendingOpen_ && left - pending_.right <= gap) {
      pending_.right = right;
      return;
    }
    Flush();
    pending_ = DirtyRect{left, top, right, bottom};
    pendingOpen_ = true;
  }

  void EndRow() {
    Flush();
    above_.swap(current_);
    current_.clear();
    next_ = 0;
  }

 private:
  void Flush() {
    if (!pendingOpen_) return;
    pendingOpen_ = false;
    // The rectangles of the row above are in order of left edge.
    while (next_ < above_.size() && (*out_)[above_[next_]].left < pending_.left) ++next_;
    if (next_ < above_.size()) {
      DirtyRect& r = (*out_)[above_[next_]];
      if (r.left == pending_.left && r.right == pending_.right && r.bottom == pending_.top) {
        r.bottom = pending_.bottom;
        current_.push_back(above_[next_++]);
        return;
      }
    }
    current_.push_back(out_->size());
    out_->push_back(pending_);
  }

  std::vector<DirtyRect>* out_;
  std::vector<size_t>& above_;  // indices into out_ of the rects of the row above
  std::vector<size_t>& current_;
  size_t next_ = 0;
  DirtyRect pending_;
  bool pendingOpen_ = false;
};

// Calls run(first, end) for each run of set bits among the first count
// bits of words.
template <typename Run>
void ForRuns(const uint64_t* words, int count, Run&& run) {
  int n = (count + 63) / 64;
  int start = -1;
  for (int w = 0; w < n; ++w) {
    uint64_t bits = words[w];
    if (w == n - 1 && (count & 63)) bits &= ~uint64_t{0} >> (64 - (count & 63));
    int base = w * 64, pos = 0;
    while (pos < 64) {
      if (start < 0) {
        uint64_t rest = bits >> pos;
        if (rest == 0) break;
        pos += std::countr_zero(rest);
        start = base + pos;
      } else {
        uint64_t rest = ~bits >> pos;
        if (rest == 0) break;  // the run goes on into the next word
        pos += std::countr_zero(rest);
        run(start, base + pos);
        start = -1;
      }
    }
  }
  if (start >= 0) run(start, count);
}

}  // namespace

void PlanAll(int width, int height, PresentPlan* plan) {
  plan->convert.clear();
  plan->recolour.clear();
  plan->put.clear();
  plan->pixels = false;
  if (width <= 0 || height <= 0) return;
  plan->convert.push_back(DirtyRect{0, 0, width, height});
  plan->put.push_back(DirtyRect{0, 0, width, height});
}

void PlanPresent(const TileRecord& tiles, const SlotSet* changed, int width, int height,
                 PresentPlan* plan) {
  PlanAll(0, 0, plan);
  width = std::min(width, tiles.width());
  height = std::min(height, tiles.height());
  if (width <= 0 || height <= 0 || (!tiles.anyDirty() && !changed)) return;
  plan->pixels = !tiles.loggedPixels().empty();
  int tw = 1 << tiles.tileShiftX(), th = 1 << tiles.tileShiftY();
  int tilesX = (width + tw - 1) / tw, tilesY = (height + th - 1) / th;
  int words = (tilesX + 63) / 64;
  int gap = kPutGapArea / th;
  std::vector<uint64_t>& hits = plan->hits;
  int hitsRow = -1;
  plan->recolourBits.resize(size_t(words));
  plan->putBits.resize(size_t(words));
  uint64_t* recolour = plan->recolourBits.data();
  uint64_t* put = plan->putBits.data();
  PutMerger merger(&plan->put, &plan->above, &plan->current);
  for (int ty = 0; ty < tilesY; ++ty) {
    const uint64_t* dirty = tiles.dirtyRow(ty);
    const uint64_t* whole = tiles.wholeRow(ty);
    const uint64_t* free = tiles.freeSlotRow(ty);
    if (changed && (ty >> tiles.regionShift()) != hitsRow) {
      hitsRow = ty >> tiles.regionShift();
      RegionHits(tiles, *changed, hitsRow, &hits);
    }
    bool anyRecolour = false, anyPut = false;
    for (int w = 0; w < words; ++w) {
      recolour[w] = changed ? free[w] & hits[size_t(w)] & ~whole[w] : 0;
      put[w] = dirty[w] | recolour[w];
      anyRecolour |= recolour[w] != 0;
      anyPut |= put[w] != 0;
    }
    if (anyPut) {
      int top = ty * th, bottom = std::min(top + th, height);
      auto rect = [&](int a, int b) {
        return DirtyRect{a * tw, top, std::min(b * tw, width), bottom};
      };
      ForRuns(whole, tilesX, [&](int a, int b) { plan->convert.push_back(rect(a, b)); });
      if (anyRecolour) {
        ForRuns(recolour, tilesX, [&](int a, int b) { plan->recolour.push_back(rect(a, b)); });
      }
      ForRuns(put, tilesX, [&](int a, int b) {
        DirtyRect r = rect(a, b);
        merger.Span(r.left, r.right, r.top, r.bottom, gap);
      });
    }
    merger.EndRow();
  }
}

}  // namespace w16::x11
