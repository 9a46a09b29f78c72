/*
 * Chooses a palette for RGB pixels and maps pixels onto a palette. ReducePalette returns the
 * picture's own colours when they fit, and otherwise cuts a coarse histogram into boxes and
 * averages each. DitherToPalette works with any palette of 1 to 256 entries: it asks NearestColour
 * for each pixel and spreads the remaining error over its neighbours. NearestColour tries its memo
 * first, then the candidate list of the colour's cell, which it builds on first use.
 */
#include "display/palette_reduce.h"

#include <algorithm>
#include <cassert>

namespace w16 {
namespace {

// Colours of a picture with few of them, in order of first appearance; empty
// when there are more than maxColours.
std::vector<PaletteColour> DistinctColours(const uint8_t* rgb, size_t pixelCount, int maxColours) {
  constexpr uint32_t kEmpty = UINT32_MAX;
  std::vector<uint32_t> table(1024, kEmpty);  // open addressing, at most 257 entries live
  std::vector<PaletteColour> found;
  for (size_t i = 0; i < pixelCount; ++i, rgb += 3) {
    uint32_t key = uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | rgb[2];
    // The shift keeps the top 10 bits of the product, a slot from 0 to 1023.
    uint32_t slot = (key * 2654435761u) >> 22;
    while (table[slot] != kEmpty && table[slot] != key) slot = (slot + 1) & 1023;
    if (table[slot] == key) continue;
    // Tested before the insert, so exactly maxColours colours still fit, and one more gives the
    // empty result that sends ReducePalette to MedianCut.
    if (int(found.size()) == maxColours) return {};
    table[slot] = key;
    found.push_back(PaletteColour{rgb[0], rgb[1], rgb[2]});
  }
  return found;
}

// Median cut over a histogram of 5 bits a channel. Boxes are runs of the
// occupied bins; the box with the most pixels times the widest spread is cut
// across that spread where half its pixels lie on each side.
struct Bin {
  uint8_t c[3];
  uint32_t count;
  uint64_t sum[3];
};

// begin and end delimit a run in the shared bin vector, and lo and hi are 5-bit levels. A cut
// sorts only inside its own run, so the other boxes stay valid.
struct Box {
  size_t begin, end;
  uint64_t count;
  int lo[3], hi[3];

  int WidestAxis() const {
    int axis = 0;
    for (int a = 1; a < 3; ++a) {
      if (hi[a] - lo[a] > hi[axis] - lo[axis]) axis = a;
    }
    return axis;
  }
  uint64_t Score() const {
    int a = WidestAxis();
    // A single bin has no spread and scores 0 whatever its count. Two distinct bins differ in some
    // channel, so a box that scores above 0 can be cut.
    return count * uint64_t(hi[a] - lo[a]);
  }
};

Box MakeBox(const std::vector<Bin>& bins, size_t begin, size_t end) {
  // lo starts above hi, so the first bin sets both.
  Box box{begin, end, 0, {255, 255, 255}, {0, 0, 0}};
  for (size_t i = begin; i < end; ++i) {
    box.count += bins[i].count;
    for (int a = 0; a < 3; ++a) {
      box.lo[a] = std::min<int>(box.lo[a], bins[i].c[a]);
      box.hi[a] = std::max<int>(box.hi[a], bins[i].c[a]);
    }
  }
  return box;
}

std::vector<PaletteColour> MedianCut(const uint8_t* rgb, size_t pixelCount, int maxColours) {
  std::vector<Bin> histogram(32768, Bin{});
  for (size_t i = 0; i < pixelCount; ++i, rgb += 3) {
    // Five bits a channel: the colour 200, 100, 50 becomes 25, 12, 6 and lands in bin 25 * 1024 +
    // 12 * 32 + 6 = 25990.
    Bin& bin = histogram[(rgb[0] >> 3) << 10 | (rgb[1] >> 3) << 5 | rgb[2] >> 3];
    ++bin.count;
    // Sums keep the full 8-bit values, so the final averages are finer than the bins.
    for (int a = 0; a < 3; ++a) bin.sum[a] += rgb[a];
  }
  std::vector<Bin> bins;
  for (uint32_t key = 0; key < histogram.size(); ++key) {
    Bin bin = histogram[key];
    if (bin.count == 0) continue;
    bin.c[0] = uint8_t(key >> 10);
    bin.c[1] = uint8_t(key >> 5 & 31);
    bin.c[2] = uint8_t(key & 31);
    bins.push_back(bin);
  }

  std::vector<Box> boxes{MakeBox(bins, 0, bins.size())};
  while (int(boxes.size()) < maxColours) {
    auto widest = std::max_element(boxes.begin(), boxes.end(),
                                   [](const Box& a, const Box& b) { return a.Score() < b.Score(); });
    if (widest->Score() == 0) break;  // every box holds a single bin
    Box box = *widest;
    int axis = box.WidestAxis();
    auto first = bins.begin() + ptrdiff_t(box.begin), last = bins.begin() + ptrdiff_t(box.end);
    // Ties fall back to all three channels. As no two bins share a colour, the order, and so the
    // palette, does not depend on how std::sort treats equals.
    std::sort(first, last, [axis](const Bin& a, const Bin& b) {
      if (a.c[axis] != b.c[axis]) return a.c[axis] < b.c[axis];
      return std::lexicographical_compare(a.c, a.c + 3, b.c, b.c + 3);
    });
    size_t cut = box.begin;
    // With counts 5, 3, 2 half is 5: the first bin is taken, the second would make 8, and the cut
    // falls after the first.
    for (uint64_t seen = 0; cut < box.end - 1 && seen + bins[cut].count <= box.count / 2; ++cut) {
      seen += bins[cut].count;
    }
    // If the first bin alone holds more than half the pixels, the walk stops at once; the clamp
    // still puts that bin on the left, so neither side is empty.
    cut = std::clamp(cut, box.begin + 1, box.end - 1);
    *widest = MakeBox(bins, box.begin, cut);
    // Comes after the write through widest, because push_back may reallocate and invalidate that
    // iterator.
    boxes.push_back(MakeBox(bins, cut, box.end));
  }

  std::vector<PaletteColour> palette;
  for (const Box& box : boxes) {
    uint64_t sum[3] = {0, 0, 0};
    for (size_t i = box.begin; i < box.end; ++i) {
      for (int a = 0; a < 3; ++a) sum[a] += bins[i].sum[a];
    }
    // Adding half the count rounds to nearest. The count is never 0, since each box holds at least
    // one occupied bin.
    auto mean = [&](int a) { return uint8_t((sum[a] + box.count / 2) / box.count); };
    palette.push_back(PaletteColour{mean(0), mean(1), mean(2)});
  }
  return palette;
}

// Halves round away from zero, alike for both signs: 24 gives 2, -24 gives -2, and 7 gives 0.
int RoundSixteenths(int e) { return e >= 0 ? (e + 8) / 16 : -((8 - e) / 16); }

}  // namespace

std::vector<PaletteColour> ReducePalette(const uint8_t* rgb, size_t pixelCount, int maxColours) {
  if (pixelCount == 0 || maxColours <= 0) return {};
  maxColours = std::min(maxColours, 256);
  std::vector<PaletteColour> exact = DistinctColours(rgb, pixelCount, maxColours);
  if (!exact.empty()) return exact;
  return MedianCut(rgb, pixelCount, maxColours);
}

NearestColour::NearestColour(const std::vector<PaletteColour>& palette)
    : palette_(palette), cells_(32 * 32 * 32), memo_(1 << 14) {
  assert(!palette.empty() && palette.size() <= 256);
}

uint8_t NearestColour::Find(int r, int g, int b) {
  uint32_t key = uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
  // Colours that share a slot overwrite each other, which costs only a new search because the full
  // key is compared. The initial key has more than 24 bits, so no colour with channels 0 to 255
  // matches it.
  Memo& memo = memo_[(key * 2654435761u) >> 18];
  if (memo.key == key) return memo.index;
  memo.key = key;
  memo.index = Nearest(r, g, b);
  return memo.index;
}

uint8_t NearestColour::Nearest(int r, int g, int b) {
  int cell = (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
  if (!cells_[size_t(cell)].listed) ListCandidates(cell);
  const Cell& c = cells_[size_t(cell)];
  int best = INT32_MAX;
  uint8_t bestIndex = 0;
  for (uint32_t i = c.first; i < c.first + c.count; ++i) {
    const PaletteColour& e = palette_[candidates_[i]];
    int d = (e.r - r) * (e.r - r) + (e.g - g) * (e.g - g) + (e.b - b) * (e.b - b);
    // Candidates are in index order, so the strict comparison keeps the lowest index on a tie.
    if (d < best) best = d, bestIndex = candidates_[i];
  }
  return bestIndex;
}

void NearestColour::ListCandidates(int cell) {
  // An entry can win somewhere in the cell only if its nearest approach to the
  // cell is no farther than the entry whose farthest corner is nearest.
  int lo[3] = {(cell >> 10) * 8, (cell >> 5 & 31) * 8, (cell & 31) * 8};
  int nearest[256];  // the palette has at most 256 entries
  int bound = INT32_MAX;
  for (size_t i = 0; i < palette_.size(); ++i) {
    int v[3] = {palette_[i].r, palette_[i].g, palette_[i].b};
    int n = 0, f = 0;
    for (int a = 0; a < 3; ++a) {
      int hi = lo[a] + 7;
      int gap = v[a] < lo[a] ? lo[a] - v[a] : v[a] > hi ? v[a] - hi : 0;
      // For a cell spanning 64 to 71, an entry at 80 has gap 9 and reach 16; one at 66 has gap 0
      // and reach 5.
      int reach = std::max(v[a] - lo[a], hi - v[a]);
      n += gap * gap;
      f += reach * reach;
    }
    nearest[i] = n;
    bound = std::min(bound, f);
  }
  Cell& c = cells_[size_t(cell)];
  // Cells store offsets, not pointers, because candidates_ moves as later cells append to it.
  c.first = uint32_t(candidates_.size());
  for (size_t i = 0; i < palette_.size(); ++i) {
    // An entry exactly at the bound may still tie and win by its lower index, so it is kept.
    if (nearest[i] <= bound) candidates_.push_back(uint8_t(i));
  }
  c.count = uint16_t(candidates_.size() - c.first);
  c.listed = true;
}

void DitherToPalette(const uint8_t* rgb, int width, int height, const std::vector<PaletteColour>& palette,
                     uint8_t* indices, ptrdiff_t indexStride, const uint8_t* mask) {
  if (width <= 0 || height <= 0 || palette.empty()) return;
  NearestColour nearest(palette);
  // Errors in sixteenths, one pixel of margin either side; this row and the next.
  std::vector<int> current(size_t(width + 2) * 3, 0), next(size_t(width + 2) * 3, 0);
  for (int y = 0; y < height; ++y) {
    bool rightward = (y % 2) == 0;
    int step = rightward ? 1 : -1;
    const uint8_t* row = rgb + size_t(y) * width * 3;
    uint8_t* out = indices + y * indexStride;
    // After the swap this buffer holds errors already used, which must not leak into the row
    // below.
    std::fill(next.begin(), next.end(), 0);
    for (int i = 0; i < width; ++i) {
      int x = rightward ? i : width - 1 - i;
      // Error that neighbours passed to a skipped pixel is dropped with it.
      if (mask && !mask[size_t(y) * width + x]) continue;
      int* err = &current[size_t(x + 1) * 3];
      int want[3];
      // The clamp keeps Find's arguments within 0 to 255 and limits how much error can build up.
      for (int a = 0; a < 3; ++a) want[a] = std::clamp(row[x * 3 + a] + RoundSixteenths(err[a]), 0, 255);
      uint8_t index = nearest.Find(want[0], want[1], want[2]);
      out[x] = index;
      const PaletteColour& got = palette[index];
      int diff[3] = {want[0] - got.r, want[1] - got.g, want[2] - got.b};
      int* ahead = &current[size_t(x + 1 + step) * 3];
      int* below = &next[size_t(x + 1) * 3];
      int* belowAhead = &next[size_t(x + 1 + step) * 3];
      int* belowBehind = &next[size_t(x + 1 - step) * 3];
      for (int a = 0; a < 3; ++a) {
        // The weights 7, 3, 5 and 1 add up to 16, so a difference of 10 is passed on whole, as 70,
        // 30, 50 and 10 sixteenths.
        ahead[a] += diff[a] * 7;
        belowBehind[a] += diff[a] * 3;
        below[a] += diff[a] * 5;
        belowAhead[a] += diff[a];
      }
    }
    std::swap(current, next);
  }
}

}  // namespace w16
