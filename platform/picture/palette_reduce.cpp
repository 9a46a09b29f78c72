#include "picture/palette_reduce.h"

#include <algorithm>

#include "core/run_in_parallel.h"

namespace w16 {
namespace {

// Pictures are read in up to kParts parts at the same time, each part of
// at least kMinPart pixels and at most kMaxPart, so that a part's 32-bit sums
// of 8-bit values cannot overflow. The results do not depend on the cut.
constexpr int kParts = 4;
constexpr size_t kMinPart = 256 * 1024;
constexpr size_t kMaxPart = size_t{1} << 24;

// Calls read(k, first, count) for rounds of up to kParts parts at once, and
// after each round merge(k) for its parts in order; stops when merge says so.
template <typename Read, typename Merge>
void ForEachPart(size_t pixelCount, const Read& read, const Merge& merge) {
  for (size_t start = 0; start < pixelCount;) {
    size_t left = pixelCount - start;
    size_t size = std::clamp((left + kParts - 1) / kParts, kMinPart, kMaxPart);
    int parts = int(std::min<size_t>((left + size - 1) / size, kParts));
    RunInParallel(parts, [&](int k) {
      size_t first = start + size * size_t(k);
      read(k, first, std::min(size, pixelCount - first));
    });
    for (int k = 0; k < parts; ++k) {
      if (!merge(k)) return;
    }
    start += std::min(left, size * size_t(parts));
  }
}

uint32_t KeyOf(const uint8_t* p) { return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]; }

// A set of up to 257 colours, by open addressing.
class ColourSet {
 public:
  ColourSet() { std::fill_n(table_, kSize, kEmpty); }
  bool Insert(uint32_t key) {  // false when already there
    uint32_t slot = (key * 2654435761u) >> 22;
    while (table_[slot] != kEmpty && table_[slot] != key) slot = (slot + 1) & (kSize - 1);
    if (table_[slot] == key) return false;
    table_[slot] = key;
    return true;
  }

 private:
  static constexpr uint32_t kSize = 1024, kEmpty = UINT32_MAX;
  uint32_t table_[kSize];
};

// The colours of count pixels in order of first appearance, stopping at
// maxColours + 1 (which means too many).
void FirstColours(const uint8_t* rgb, size_t count, int maxColours, std::vector<uint32_t>* found) {
  ColourSet seen;
  found->clear();
  uint32_t last = UINT32_MAX;
  for (size_t i = 0; i < count; ++i, rgb += 3) {
    uint32_t key = KeyOf(rgb);
    if (key == last) continue;  // pictures of few colours have long runs
    last = key;
    if (!seen.Insert(key)) continue;
    found->push_back(key);
    if (int(found->size()) > maxColours) return;
  }
}

// Colours of a picture with few of them, in order of first appearance; empty
// when there are more than maxColours. Each part lists its own; taken in
// part order, their first appearances are the picture's.
std::vector<PaletteColour> DistinctColours(const uint8_t* rgb, size_t pixelCount, int maxColours) {
  std::vector<uint32_t> parts[kParts];
  ColourSet seen;
  std::vector<PaletteColour> found;
  bool tooMany = false;
  ForEachPart(
      pixelCount,
      [&](int k, size_t first, size_t count) {
        FirstColours(rgb + first * 3, count, maxColours, &parts[k]);
      },
      [&](int k) {
        for (uint32_t key : parts[k]) {
          if (!seen.Insert(key)) continue;
          if (int(found.size()) == maxColours) {
            tooMany = true;
            return false;
          }
          found.push_back(PaletteColour{uint8_t(key >> 16), uint8_t(key >> 8), uint8_t(key)});
        }
        return true;
      });
  if (tooMany) return {};
  return found;
}

// Median cut over a histogram of 5 bits a channel. Boxes are runs of the
// occupied bins; the box with the most pixels times the widest spread is cut
// across that spread where half its pixels lie on each side.
struct Bin {
  uint8_t c[3];
  uint64_t count;
  uint64_t sum[3];
};

constexpr size_t kBins = 32768;
size_t BinOf(const uint8_t* p) {
  return size_t(p[0] >> 3) << 10 | size_t(p[1] >> 3) << 5 | size_t(p[2] >> 3);
}

// The histogram, bin by bin; each part counts into a table of its own.
std::vector<Bin> Histogram(const uint8_t* rgb, size_t pixelCount) {
  struct PartBin {
    uint32_t count, sum[3];
  };
  std::vector<Bin> histogram(kBins, Bin{});
  std::vector<PartBin> parts[kParts];
  ForEachPart(
      pixelCount,
      [&](int k, size_t first, size_t count) {
        std::vector<PartBin>& bins = parts[k];
        bins.assign(kBins, PartBin{});
        const uint8_t* p = rgb + first * 3;
        for (size_t i = 0; i < count; ++i, p += 3) {
          PartBin& bin = bins[BinOf(p)];
          ++bin.count;
          bin.sum[0] += p[0];
          bin.sum[1] += p[1];
          bin.sum[2] += p[2];
        }
      },
      [&](int k) {
        for (size_t i = 0; i < kBins; ++i) {
          histogram[i].count += parts[k][i].count;
          for (int a = 0; a < 3; ++a) histogram[i].sum[a] += parts[k][i].sum[a];
        }
        return true;
      });
  return histogram;
}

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
    return count * uint64_t(hi[a] - lo[a]);
  }
};

Box MakeBox(const std::vector<Bin>& bins, size_t begin, size_t end) {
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

// The palette as three arrays of all 256 entries, those past its end far
// from every colour: loops of fixed length that the compiler vectorises.
struct PaddedPalette {
  explicit PaddedPalette(const std::vector<PaletteColour>& palette) {
    std::fill_n(red, 256, 1 << 12), std::fill_n(green, 256, 1 << 12),
        std::fill_n(blue, 256, 1 << 12);
    for (size_t i = 0; i < palette.size(); ++i)
      red[i] = palette[i].r, green[i] = palette[i].g, blue[i] = palette[i].b;
  }
  int red[256], green[256], blue[256];
};

// The entry nearest colour c, the lowest index on a tie, by eight running
// minimums.
size_t Nearest(const PaddedPalette& p, const int c[3]) {
  int best[8], bestIndex[8];
  std::fill_n(best, 8, INT32_MAX), std::fill_n(bestIndex, 8, 0);
  for (int i = 0; i < 256; i += 8) {
    for (int j = 0; j < 8; ++j) {
      int dr = p.red[i + j] - c[0], dg = p.green[i + j] - c[1], db = p.blue[i + j] - c[2];
      int d = dr * dr + dg * dg + db * db;
      bool closer = d < best[j];
      best[j] = closer ? d : best[j];
      bestIndex[j] = closer ? i + j : bestIndex[j];
    }
  }
  size_t nearest = 0;
  for (int j = 0, d = INT32_MAX; j < 8; ++j) {
    if (best[j] < d || (best[j] == d && size_t(bestIndex[j]) < nearest))
      d = best[j], nearest = size_t(bestIndex[j]);
  }
  return nearest;
}

// Adds each of bins[begin, end) to the sums (red, green, blue and pixels,
// four a colour) of the entry nearest its mean.
void SumByNearest(const std::vector<Bin>& bins, size_t begin, size_t end, const PaddedPalette& p,
                  std::vector<uint64_t>* sum) {
  for (size_t b = begin; b < end; ++b) {
    const Bin& bin = bins[b];
    int c[3];
    for (int a = 0; a < 3; ++a) c[a] = int((bin.sum[a] + bin.count / 2) / bin.count);
    size_t nearest = Nearest(p, c);
    for (int a = 0; a < 3; ++a) (*sum)[nearest * 4 + size_t(a)] += bin.sum[a];
    (*sum)[nearest * 4 + 3] += bin.count;
  }
}

// Each colour to the mean of the parts' sums for it; one nearest to no bin
// stays.
void MoveToMeans(const std::vector<uint64_t>* sums, int parts,
                 std::vector<PaletteColour>* palette) {
  for (size_t i = 0; i < palette->size(); ++i) {
    uint64_t total[4] = {0, 0, 0, 0};
    for (int k = 0; k < parts; ++k) {
      for (int a = 0; a < 4; ++a) total[a] += sums[k][i * 4 + size_t(a)];
    }
    if (total[3] == 0) continue;
    auto mean = [&](int a) { return uint8_t((total[a] + total[3] / 2) / total[3]); };
    (*palette)[i] = PaletteColour{mean(0), mean(1), mean(2)};
  }
}

// Moves each colour to the mean of the bins nearest it, twice: a median cut
// leaves colours where its boxes' means happen to fall, and a couple of
// rounds of this take off a tenth of the error. The bins are shared out;
// sums of whole numbers come out the same in any order.
void Refine(const std::vector<Bin>& bins, std::vector<PaletteColour>* palette) {
  constexpr int kRounds = 2;
  for (int round = 0; round < kRounds; ++round) {
    const PaddedPalette padded(*palette);
    std::vector<uint64_t> sums[kParts];
    int parts = int(std::clamp<size_t>(bins.size() / 2048, 1, kParts));
    RunInParallel(parts, [&](int k) {
      sums[k].assign(palette->size() * 4, 0);
      SumByNearest(bins, bins.size() * size_t(k) / size_t(parts),
                   bins.size() * size_t(k + 1) / size_t(parts), padded, &sums[k]);
    });
    MoveToMeans(sums, parts, palette);
  }
}

std::vector<PaletteColour> MedianCut(const uint8_t* rgb, size_t pixelCount, int maxColours) {
  std::vector<Bin> histogram = Histogram(rgb, pixelCount);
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
    auto widest = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
      return a.Score() < b.Score();
    });
    if (widest->Score() == 0) break;  // every box holds a single bin
    Box box = *widest;
    int axis = box.WidestAxis();
    auto first = bins.begin() + ptrdiff_t(box.begin), last = bins.begin() + ptrdiff_t(box.end);
    // Along the axis, ties in the order of the bins' colours.
    auto order = [axis](const Bin& bin) {
      return uint32_t(bin.c[axis]) << 24 | uint32_t(bin.c[0]) << 16 | uint32_t(bin.c[1]) << 8 |
             bin.c[2];
    };
    std::sort(first, last, [&order](const Bin& a, const Bin& b) { return order(a) < order(b); });
    size_t cut = box.begin;
    for (uint64_t seen = 0; cut < box.end - 1 && seen + bins[cut].count <= box.count / 2; ++cut) {
      seen += bins[cut].count;
    }
    cut = std::clamp(cut, box.begin + 1, box.end - 1);
    *widest = MakeBox(bins, box.begin, cut);
    boxes.push_back(MakeBox(bins, cut, box.end));
  }

  std::vector<PaletteColour> palette;
  for (const Box& box : boxes) {
    uint64_t sum[3] = {0, 0, 0};
    for (size_t i = box.begin; i < box.end; ++i) {
      for (int a = 0; a < 3; ++a) sum[a] += bins[i].sum[a];
    }
    auto mean = [&](int a) { return uint8_t((sum[a] + box.count / 2) / box.count); };
    palette.push_back(PaletteColour{mean(0), mean(1), mean(2)});
  }
  Refine(bins, &palette);
  return palette;
}

}  // namespace

std::vector<PaletteColour> ReducePalette(const uint8_t* rgb, size_t pixelCount, int maxColours) {
  if (pixelCount == 0 || maxColours <= 0) return {};
  maxColours = std::min(maxColours, 256);
  std::vector<PaletteColour> exact = DistinctColours(rgb, pixelCount, maxColours);
  if (!exact.empty()) return exact;
  return MedianCut(rgb, pixelCount, maxColours);
}

}  // namespace w16
