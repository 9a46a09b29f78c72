#include "display/frame/present_plan.h"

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
  PutMerger(std::vector<DirtyRect>* out, std::vector<size_t>* above, std::vector<size_t>* current)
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
    if (pendingOpen_) Flush();  // most rows of bands put nothing: no call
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
// bits of words. Inline at every use: called out of line, with a run that
// refers to the planner, it keeps the planner's fields out of registers.
template <typename Run>
[[gnu::always_inline]] inline void ForRuns(const uint64_t* words, int count, Run&& run) {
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

// One frame's planning, band by band: each row of tiles of a band says what
// it converts and recolours and adds its tiles to the band's put; then the
// tiles the put covers that the image does not hold right are converted,
// and the put's runs are merged into the plan. Its steps are forced inline
// and keep what they loop over in locals, so that a frame plans as fast as
// it did in one function (the present benchmarks say so).
class FramePlanner {
 public:
  FramePlanner(const TileRecord& tiles, const SlotSet* changed, int width, int height,
               PresentPlan* plan, const ImageState& image)
      : tiles_(tiles),
        changed_(changed),
        image_(image),
        plan_(plan),
        width_(width),
        height_(height),
        tw_(1 << tiles.tileShiftX()),
        th_(1 << tiles.tileShiftY()),
        tilesX_((width + tw_ - 1) / tw_),
        tilesY_((height + th_ - 1) / th_),
        words_((tilesX_ + 63) / 64),
        bandRows_(std::max(1, kPutBandHeight / th_)),
        gapTiles_(kPutGapArea / (bandRows_ * th_) / tw_),
        recolouredAny_(image.recoloured && !image.recoloured->empty()),
        // Only rows the record changed can hold anything to do, unless a
        // palette change or a forced tile reaches further.
        anywhere_(changed || (image.forced && image.anyForced) || recolouredAny_) {
    plan->wholeBits.resize(size_t(words_));
    plan->recolourBits.resize(size_t(words_));
    plan->putBits.resize(size_t(words_));
    plan->rowPutBits.resize(size_t(words_));
    converted_ = plan->wholeBits.data();
    recolour_ = plan->recolourBits.data();
    put_ = plan->putBits.data();
    rowPut_ = image.clipPut ? plan->rowPutBits.data() : nullptr;
  }

  [[gnu::always_inline]] void Run() {
    if (image_.drawPoints) ResetPointTiles(tiles_, plan_);
    // Locals, not fields, in the loops: the plan's stores could otherwise
    // alias the planner's fields, which would then be read again and again.
    const int bandRows = bandRows_, tilesY = tilesY_, tilesX = tilesX_, words = words_;
    // A clipped put is fixed row by row (PlanRow).
    const bool anywhere = anywhere_,
               fixWrong = (image_.stale || image_.drawPoints) && !image_.clipPut;
    uint64_t* put = put_;
    int firstBand = 0, endRow = tilesY;
    if (!anywhere) {
      firstBand = tiles_.changedTop() / bandRows * bandRows;
      endRow = std::min(tilesY, tiles_.changedBottom());
    }
    PutMerger merger(&plan_->put, &plan_->above, &plan_->current);
    // The band's put starts empty: cleared here and after each band that put
    // something, not for every band, most of which put nothing.
    std::fill_n(put, words, 0);
    for (int band = firstBand; band < endRow; band += bandRows) {
      bool anyPut = false;
      int bandEnd = std::min(band + bandRows, tilesY);
      for (int ty = band; ty < bandEnd; ++ty) {
        const uint64_t* dirty = tiles_.dirtyRow(ty);
        const uint64_t* moved = tiles_.movedRow(ty);
        if (!anywhere && !Written(dirty, moved)) continue;
        anyPut |= PlanRow(ty, dirty, moved);
      }
      if (anyPut) {
        BridgeGaps(put, tilesX, gapTiles_);
        if (fixWrong) {
          for (int ty = band; ty < bandEnd; ++ty) ConvertWrongUnderPut(ty, put);
        }
        const int tw = tw_, width = width_;
        int top = band * th_, bottom = std::min((band + bandRows) * th_, height_);
        ForRuns(put, tilesX,
                [&](int a, int b) { merger.Span(a * tw, std::min(b * tw, width), top, bottom); });
        std::fill_n(put, words, 0);
      }
      merger.EndRow();
    }
  }

 private:
  // Whether anything wrote a row of tiles: moves the display repeated write
  // nothing, so without a palette change or a forced tile a row they alone
  // touched has nothing to convert or send, and its other bits are not read.
  [[gnu::always_inline]] bool Written(const uint64_t* dirty, const uint64_t* moved) const {
    const int words = words_;
    const bool movesShown = image_.movesShown;
    uint64_t any = 0;
    for (int w = 0; w < words; ++w) any |= dirty[w] | (movesShown ? 0 : moved[w]);
    return any != 0;
  }

  // The tiles of region hits for the row of regions that holds pixel row top.
  [[gnu::always_inline]] const uint64_t* HitsFor(int top) {
    if (!changed_) return nullptr;
    if ((top >> tiles_.regionShift()) != hitsRow_) {
      hitsRow_ = top >> tiles_.regionShift();
      TileHits(tiles_, plan_->regionHit, hitsRow_, &plan_->hits);
    }
    return plan_->hits.data();
  }

  // Row ty holds tiles whose only change is logged pixels, drawn as points.
  void NotePointRow(int ty) {
    plan_->anyPoints = true;
    plan_->pointTop = std::min(plan_->pointTop, ty);
    plan_->pointBottom = std::max(plan_->pointBottom, ty + 1);
  }

  // What row ty (its dirty and moved tiles) converts whole, recolours,
  // draws as points and adds to the band's put; whether it puts anything. The loop works on locals
  // only: the plan's stores could otherwise alias the planner's fields.
  [[gnu::always_inline]] bool PlanRow(int ty, const uint64_t* dirty, const uint64_t* moved) {
    const uint64_t* whole = tiles_.wholeRow(ty);
    const uint64_t* bulk = tiles_.bulkRow(ty);
    const uint64_t* recoloured = recolouredAny_ ? Row(*image_.recoloured, tiles_, ty) : nullptr;
    size_t at = size_t(ty) * tiles_.wordsPerRow();
    uint64_t* stale = image_.stale ? image_.stale->data() + at : nullptr;
    uint64_t* forcedRow = image_.forced ? image_.forced->data() + at : nullptr;
    uint64_t* pointRow = image_.drawPoints ? plan_->pointTiles.data() + at : nullptr;
    int top = ty * th_, bottom = std::min(top + th_, height_);
    const uint64_t* hits = HitsFor(top);
    uint64_t* converted = converted_;
    uint64_t* recolour = recolour_;
    uint64_t* put = put_;
    uint64_t* rowPut = rowPut_;
    const int words = words_;
    const bool movesShown = image_.movesShown;
    bool anyWhole = false, anyRecolour = false, anyPut = false, anyPoints = false;
    for (int w = 0; w < words; ++w) {
      uint64_t hit = hits ? hits[w] : 0;
      uint64_t forced = movesShown ? 0 : moved[w];
      if (forcedRow) {
        forced |= forcedRow[w];
        forcedRow[w] = 0;
      }
      uint64_t other = (bulk[w] & hit) | forced | (recoloured ? recoloured[w] : 0);
      uint64_t touched = dirty[w] | other;
      // Points go to the window, which a stale tile shows right already.
      uint64_t points = pointRow ? dirty[w] & ~whole[w] & ~other : 0;
      if (points) {
        pointRow[w] = points;
        anyPoints = true;
      }
      converted[w] = whole[w] | forced;
      if (stale) {
        converted[w] |= stale[w] & touched & ~points;
        stale[w] &= ~converted[w];
      }
      recolour[w] = bulk[w] & hit & ~converted[w];
      uint64_t sent = touched & ~points;
      put[w] |= sent;
      if (rowPut) rowPut[w] = sent;
      anyWhole |= converted[w] != 0;
      anyRecolour |= recolour[w] != 0;
      anyPut |= sent != 0;
    }
    if (anyPoints) NotePointRow(ty);
    if (anyWhole) AddRuns(converted, top, bottom, &plan_->convert);
    if (anyRecolour) AddRuns(recolour, top, bottom, &plan_->recolour);
    if (rowPut && anyPut) {
      BridgeGaps(rowPut, tilesX_, std::max(1, kClipGapPixels / tw_));
      if (image_.stale || image_.drawPoints) ConvertWrongUnderPut(ty, rowPut);
      AddRuns(rowPut, top, bottom, &plan_->clip);
    }
    return anyPut;
  }

  // A put covers its band's every row and the gaps it bridged (put), a
  // clipped put its row's tiles and gaps: the tiles of row ty there that the
  // image does not hold right are converted too.
  [[gnu::always_inline]] void ConvertWrongUnderPut(int ty, const uint64_t* put) {
    size_t at = size_t(ty) * tiles_.wordsPerRow();
    uint64_t* stale = image_.stale ? image_.stale->data() + at : nullptr;
    uint64_t* points = image_.drawPoints ? plan_->pointTiles.data() + at : nullptr;
    uint64_t* converted = converted_;
    const int words = words_;
    bool any = false;
    for (int w = 0; w < words; ++w) {
      uint64_t wrong = (stale ? stale[w] : 0) | (points ? points[w] : 0);
      converted[w] = put[w] & wrong;
      if (stale) stale[w] &= ~converted[w];
      if (points) points[w] &= ~converted[w];
      any |= converted[w] != 0;
    }
    if (!any) return;
    int top = ty * th_;
    AddRuns(converted, top, std::min(top + th_, height_), &plan_->convert);
  }

  // The run takes copies: a reference to the planner would let the
  // vector's stores alias its fields.
  [[gnu::always_inline]] void AddRuns(const uint64_t* bits, int top, int bottom,
                                      std::vector<DirtyRect>* out) const {
    ForRuns(bits, tilesX_, [tw = tw_, width = width_, top, bottom, out](int a, int b) {
      out->push_back(DirtyRect{a * tw, top, std::min(b * tw, width), bottom});
    });
  }

  const TileRecord& tiles_;
  const SlotSet* changed_;
  const ImageState image_;  // a copy: read in every loop, it must not be aliased
  PresentPlan* plan_;
  const int width_, height_;
  const int tw_, th_;          // a tile's size in pixels
  const int tilesX_, tilesY_;  // the tiles of width x height
  const int words_;            // words of a row of those tiles
  const int bandRows_;         // rows of tiles a band
  const int gapTiles_;         // the widest gap a put bridges, in tiles
  const bool recolouredAny_;
  const bool anywhere_;  // anything may be found outside the rows the record changed
  int hitsRow_ = -1;     // the row of regions plan_->hits is for
  uint64_t* converted_ = nullptr;
  uint64_t* recolour_ = nullptr;
  uint64_t* put_ = nullptr;
  uint64_t* rowPut_ = nullptr;  // the row's own tiles to send, when they are listed
};

}  // namespace

void PlanAll(int width, int height, PresentPlan* plan) {
  plan->convert.clear();
  plan->recolour.clear();
  plan->put.clear();
  plan->clip.clear();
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
  FramePlanner(tiles, changed, width, height, plan, image).Run();
}

}  // namespace w16::x11
