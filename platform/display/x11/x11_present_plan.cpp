#include "display/x11/x11_present_plan.h"

#include <algorithm>
#include <bit>

namespace w16::x11 {

namespace {

const uint64_t* Row(const std::vector<uint64_t>& bits, const TileRecord& tiles, int ty) {
  return bits.data() + size_t(ty) * tiles.wordsPerRow();
}

// Which regions hold a slot that moved.
void RegionHits(const TileRecord& tiles, const SlotSet& changed, std::vector<uint8_t>* hit) {
  hit->assign(size_t(tiles.regionsX()) * tiles.regionsY(), 0);
  for (int ry = 0; ry < tiles.regionsY(); ++ry) {
    for (int rx = 0; rx < tiles.regionsX(); ++rx) {
      (*hit)[size_t(ry) * tiles.regionsX() + rx] = Intersects(tiles.regionSlots(rx, ry), changed);
    }
  }
}

// The tiles of one row of tiles that lie in a region hit, for the regions'
// row ry.
void TileHits(const TileRecord& tiles, const std::vector<uint8_t>& hit, int ry,
              std::vector<uint64_t>* bits) {
  bits->assign(size_t(tiles.wordsPerRow()), 0);
  int perRegion = tiles.regionShift() - tiles.tileShiftX();
  for (int rx = 0; rx < tiles.regionsX(); ++rx) {
    if (!hit[size_t(ry) * tiles.regionsX() + rx]) continue;
    int x0 = rx << perRegion, x1 = std::min((rx + 1) << perRegion, tiles.tilesX());
    for (int tx = x0; tx < x1; ++tx) (*bits)[size_t(tx >> 6)] |= uint64_t{1} << (tx & 63);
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

  void Span(int left, int right, int top, int bottom) {
    if (pendingOpen_ && left == pending_.right) {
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

// Sets the gaps of at most gapTiles clear bits between two runs of set
// bits among the first count bits of words: sending a few more tiles costs
// less than another request.
void BridgeGaps(uint64_t* words, int count, int gapTiles) {
  int lastEnd = -1;
  ForRuns(words, count, [&](int a, int b) {
    if (lastEnd >= 0 && a - lastEnd <= gapTiles) {
      for (int t = lastEnd; t < a; ++t) words[t >> 6] |= uint64_t{1} << (t & 63);
    }
    lastEnd = b;
  });
}

// Zero the point tiles the last plan may have set.
void ResetPointTiles(const TileRecord& tiles, PresentPlan* plan) {
  size_t size = size_t(tiles.tilesY()) * tiles.wordsPerRow();
  if (plan->pointTiles.size() != size) {
    plan->pointTiles.assign(size, 0);
  } else if (plan->pointBottom > plan->pointTop) {
    std::fill(plan->pointTiles.begin() + ptrdiff_t(plan->pointTop) * tiles.wordsPerRow(),
              plan->pointTiles.begin() + ptrdiff_t(plan->pointBottom) * tiles.wordsPerRow(), 0);
  }
  plan->pointTop = tiles.tilesY();
  plan->pointBottom = 0;
}

}  // namespace

void PlanAll(int width, int height, PresentPlan* plan) {
  plan->convert.clear();
  plan->recolour.clear();
  plan->put.clear();
  plan->anyPoints = false;
  plan->loggedPixels = false;
  if (width <= 0 || height <= 0) return;
  plan->convert.push_back(DirtyRect{0, 0, width, height});
  plan->put.push_back(DirtyRect{0, 0, width, height});
}

void PlanPresent(const TileRecord& tiles, const SlotSet* changed, int width, int height,
                 PresentPlan* plan, ImageState image) {
  PlanAll(0, 0, plan);
  width = std::min(width, tiles.width());
  height = std::min(height, tiles.height());
  if (width <= 0 || height <= 0 || (!tiles.anyDirty() && !changed)) return;
  plan->loggedPixels = !tiles.loggedPixels().empty();
  if (changed) RegionHits(tiles, *changed, &plan->regionHit);
  int tw = 1 << tiles.tileShiftX(), th = 1 << tiles.tileShiftY();
  int tilesX = (width + tw - 1) / tw, tilesY = (height + th - 1) / th;
  int words = (tilesX + 63) / 64;
  int bandRows = std::max(1, kPutBandHeight / th);
  int gap = kPutGapArea / (bandRows * th);
  int hitsRow = -1;
  plan->wholeBits.resize(size_t(words));
  plan->recolourBits.resize(size_t(words));
  plan->putBits.resize(size_t(words));
  uint64_t* converted = plan->wholeBits.data();
  uint64_t* recolour = plan->recolourBits.data();
  uint64_t* put = plan->putBits.data();
  if (image.drawPoints) ResetPointTiles(tiles, plan);
  // Only rows the record changed can hold anything to do, unless a palette
  // change or a forced tile reaches further.
  int firstBand = 0, endRow = tilesY;
  bool anywhere = changed || (image.forced && image.anyForced) ||
                  (image.recoloured && !image.recoloured->empty());
  if (!anywhere) {
    firstBand = tiles.changedTop() / bandRows * bandRows;
    endRow = std::min(tilesY, tiles.changedBottom());
  }
  PutMerger merger(&plan->put, &plan->above, &plan->current);
  for (int band = firstBand; band < endRow; band += bandRows) {
    std::fill_n(put, words, 0);
    bool anyPut = false;
    for (int ty = band; ty < std::min(band + bandRows, tilesY); ++ty) {
      const uint64_t* dirty = tiles.dirtyRow(ty);
      const uint64_t* moved = tiles.movedRow(ty);
      if (!anywhere) {
        // Then a row nothing wrote (moves the display repeated write
        // nothing) has nothing to convert or send: its other bits are not
        // read.
        uint64_t any = 0;
        for (int w = 0; w < words; ++w) any |= dirty[w] | (image.movesShown ? 0 : moved[w]);
        if (!any) continue;
      }
      const uint64_t* whole = tiles.wholeRow(ty);
      const uint64_t* bulk = tiles.bulkRow(ty);
      const uint64_t* recoloured =
          image.recoloured && !image.recoloured->empty() ? Row(*image.recoloured, tiles, ty)
                                                         : nullptr;
      size_t at = size_t(ty) * tiles.wordsPerRow();
      uint64_t* stale = image.stale ? image.stale->data() + at : nullptr;
      uint64_t* forcedRow = image.forced ? image.forced->data() + at : nullptr;
      int top = ty * th, bottom = std::min(top + th, height);
      if (changed && (top >> tiles.regionShift()) != hitsRow) {
        hitsRow = top >> tiles.regionShift();
        TileHits(tiles, plan->regionHit, hitsRow, &plan->hits);
      }
      const uint64_t* hits = plan->hits.data();
      bool anyWhole = false, anyRecolour = false;
      for (int w = 0; w < words; ++w) {
        uint64_t hit = changed ? hits[w] : 0;
        uint64_t forced = image.movesShown ? 0 : moved[w];
        if (forcedRow) {
          forced |= forcedRow[w];
          forcedRow[w] = 0;
        }
        uint64_t other = (bulk[w] & hit) | forced | (recoloured ? recoloured[w] : 0);
        uint64_t touched = dirty[w] | other;
        // Points go to the window, which a stale tile shows right already.
        uint64_t points = 0;
        if (image.drawPoints) {
          points = dirty[w] & ~whole[w] & ~other;
          if (points) {
            plan->pointTiles[at + size_t(w)] = points;
            plan->anyPoints = true;
            plan->pointTop = std::min(plan->pointTop, ty);
            plan->pointBottom = std::max(plan->pointBottom, ty + 1);
          }
        }
        converted[w] = whole[w] | forced;
        if (stale) {
          converted[w] |= stale[w] & touched & ~points;
          stale[w] &= ~converted[w];
        }
        recolour[w] = bulk[w] & hit & ~converted[w];
        put[w] |= touched & ~points;
        anyWhole |= converted[w] != 0;
        anyRecolour |= recolour[w] != 0;
        anyPut |= (touched & ~points) != 0;
      }
      auto rect = [&](int a, int b) {
        return DirtyRect{a * tw, top, std::min(b * tw, width), bottom};
      };
      if (anyWhole) {
        ForRuns(converted, tilesX, [&](int a, int b) { plan->convert.push_back(rect(a, b)); });
      }
      if (anyRecolour) {
        ForRuns(recolour, tilesX, [&](int a, int b) { plan->recolour.push_back(rect(a, b)); });
      }
    }
    if (anyPut) {
      BridgeGaps(put, tilesX, gap / tw);
      // A put covers its band's every row and the gaps it bridged: tiles
      // there that the image does not hold right are converted too.
      if (image.stale || image.drawPoints) {
        for (int ty = band; ty < std::min(band + bandRows, tilesY); ++ty) {
          size_t at = size_t(ty) * tiles.wordsPerRow();
          uint64_t* stale = image.stale ? image.stale->data() + at : nullptr;
          uint64_t* points = image.drawPoints ? plan->pointTiles.data() + at : nullptr;
          bool any = false;
          for (int w = 0; w < words; ++w) {
            uint64_t wrong = (stale ? stale[w] : 0) | (points ? points[w] : 0);
            converted[w] = put[w] & wrong;
            if (stale) stale[w] &= ~converted[w];
            if (points) points[w] &= ~converted[w];
            any |= converted[w] != 0;
          }
          if (!any) continue;
          int top = ty * th, bottom = std::min(top + th, height);
          ForRuns(converted, tilesX, [&](int a, int b) {
            plan->convert.push_back(DirtyRect{a * tw, top, std::min(b * tw, width), bottom});
          });
        }
      }
      int top = band * th, bottom = std::min((band + bandRows) * th, height);
      ForRuns(put, tilesX, [&](int a, int b) {
        merger.Span(a * tw, std::min(b * tw, width), top, bottom);
      });
    }
    merger.EndRow();
  }
}

}  // namespace w16::x11
