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

}  // namespace

void PlanAll(int width, int height, PresentPlan* plan) {
  plan->convert.clear();
  plan->put.clear();
  if (width <= 0 || height <= 0) return;
  plan->convert.push_back(DirtyRect{0, 0, width, height});
  plan->put.push_back(DirtyRect{0, 0, width, height});
}

void PlanPresent(const TileRecord& tiles, const SlotSet* changed, int width, int height,
                 PresentPlan* plan) {
  plan->convert.clear();
  plan->put.clear();
  width = std::min(width, tiles.width());
  height = std::min(height, tiles.height());
  if (width <= 0 || height <= 0 || (!tiles.anyDirty() && !changed)) return;
  int tw = 1 << tiles.tileShiftX(), th = 1 << tiles.tileShiftY();
  int tilesX = (width + tw - 1) / tw, tilesY = (height + th - 1) / th;
  int words = (tilesX + 63) / 64;
  int gap = kPutGapArea / th;
  std::vector<uint64_t>& hits = plan->hits;
  int hitsRow = -1;
  PutMerger merger(&plan->put, &plan->above, &plan->current);
  for (int ty = 0; ty < tilesY; ++ty) {
    const uint64_t* dirty = tiles.dirtyRow(ty);
    const uint64_t* free = tiles.freeSlotRow(ty);
    if (changed && (ty >> tiles.regionShift()) != hitsRow) {
      hitsRow = ty >> tiles.regionShift();
      RegionHits(tiles, *changed, hitsRow, &hits);
    }
    int top = ty * th, bottom = std::min(top + th, height);
    // Runs of set bits, carried across word boundaries.
    int runStart = -1;
    auto endRun = [&](int end) {
      int left = runStart * tw, right = std::min(end * tw, width);
      plan->convert.push_back(DirtyRect{left, top, right, bottom});
      merger.Span(left, right, top, bottom, gap);
      runStart = -1;
    };
    for (int w = 0; w < words; ++w) {
      uint64_t bits = dirty[w];
      if (changed) bits |= free[w] & hits[size_t(w)];
      if (w == words - 1 && (tilesX & 63)) bits &= ~uint64_t{0} >> (64 - (tilesX & 63));
      int base = w * 64;
      int pos = 0;
      while (pos < 64) {
        if (runStart < 0) {
          uint64_t rest = bits >> pos;
          if (rest == 0) break;
          pos += std::countr_zero(rest);
          runStart = base + pos;
        } else {
          uint64_t rest = ~bits >> pos;
          if (rest == 0) break;  // the run goes on into the next word
          pos += std::countr_zero(rest);
          endRun(base + pos);
        }
      }
    }
    if (runStart >= 0) endRun(tilesX);
    merger.EndRow();
  }
}

}  // namespace w16::x11
