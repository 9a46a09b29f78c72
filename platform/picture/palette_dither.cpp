#include "picture/palette_reduce.h"

#include <algorithm>

#include "core/run_in_parallel.h"
#include "picture/palette_nearest.h"

namespace w16 {
namespace {

// A pixel's error in sixteenths, rounded to the nearest whole level (halves
// away from zero), without a division.
inline int RoundSixteenths(int e) { return (e + 8 - (e < 0)) >> 4; }

inline int Clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// One row of Floyd-Steinberg in the direction kStep. above holds what the
// row above passed down (3 ints a pixel, a pixel of margin either side);
// below receives what this row passes down, every pixel written once. The
// error passed ahead and the sums for the row below that are still growing
// stay in registers.
template <int kStep, bool kMasked>
void DitherRow(const uint8_t* row, int width, NearestColour& nearest, const uint8_t* mask,
               const int* above, int* below, uint8_t* out) {
  const NearestColour::Table table = nearest.table();
  int x = kStep > 0 ? 0 : width - 1;
  int aheadR = 0, aheadG = 0, aheadB = 0;     // 7/16 of the last pixel's error
  int behindR = 0, behindG = 0, behindB = 0;  // what pixel x - kStep below has so far
  int hereR = 0, hereG = 0, hereB = 0;        // what pixel x below has so far
  for (int i = 0; i < width; ++i, x += kStep) {
    int* store = below + (x + 1 - kStep) * 3;
    if (kMasked && !mask[x]) {
      store[0] = behindR, store[1] = behindG, store[2] = behindB;
      behindR = hereR, behindG = hereG, behindB = hereB;
      hereR = hereG = hereB = 0;
      aheadR = aheadG = aheadB = 0;
      continue;
    }
    const int* err = above + (x + 1) * 3;
    const uint8_t* in = row + x * 3;
    int r = Clamp255(in[0] + RoundSixteenths(err[0] + aheadR));
    int g = Clamp255(in[1] + RoundSixteenths(err[1] + aheadG));
    int b = Clamp255(in[2] + RoundSixteenths(err[2] + aheadB));
    uint32_t entry = table.Entry(r, g, b, nearest);
    out[x] = uint8_t(entry);
    int dr = r - int(entry >> 8 & 0xFF), dg = g - int(entry >> 16 & 0xFF),
        db = b - int(entry >> 24);
    store[0] = behindR + dr * 3, store[1] = behindG + dg * 3, store[2] = behindB + db * 3;
    behindR = hereR + dr * 5, behindG = hereG + dg * 5, behindB = hereB + db * 5;
    hereR = dr, hereG = dg, hereB = db;
    aheadR = dr * 7, aheadG = dg * 7, aheadB = db * 7;
  }
  int* last = below + (x + 1 - kStep) * 3;  // the row's last pixel
  last[0] = behindR, last[1] = behindG, last[2] = behindB;
}

// Rows first .. last - 1, each output row written only from row begin on:
// the rows before it only bring the errors in.
template <bool kMasked>
void DitherRows(const uint8_t* rgb, int width, int first, int begin, int last,
                NearestColour& nearest, uint8_t* indices, ptrdiff_t indexStride,
                const uint8_t* mask) {
  // What each row passes down, in sixteenths, a pixel of margin either side.
  std::vector<int> above(size_t(width + 2) * 3, 0), below(size_t(width + 2) * 3, 0);
  std::vector<uint8_t> unused(begin > first ? size_t(width) : 0);
  for (int y = first; y < last; ++y) {
    const uint8_t* row = rgb + size_t(y) * width * 3;
    const uint8_t* rowMask = kMasked ? mask + size_t(y) * width : nullptr;
    uint8_t* out = y < begin ? unused.data() : indices + y * indexStride;
    if (y % 2 == 0) {
      DitherRow<1, kMasked>(row, width, nearest, rowMask, above.data(), below.data(), out);
    } else {
      DitherRow<-1, kMasked>(row, width, nearest, rowMask, above.data(), below.data(), out);
    }
    std::swap(above, below);
  }
}

// Bands of at least 256 rows and 256 k pixels, at most 4: a function of the
// size alone, so that the result does not depend on the machine.
int BandCount(int width, int height) {
  int64_t pixels = int64_t{width} * height;
  return int(std::clamp<int64_t>(std::min<int64_t>(height / 256, pixels / (256 * 1024)), 1, 4));
}

// Rows a band starts early by: the errors coming in settle within a few rows.
constexpr int kLeadRows = 8;

}  // namespace

void DitherToPalette(const uint8_t* rgb, int width, int height,
                     const std::vector<PaletteColour>& palette, uint8_t* indices,
                     ptrdiff_t indexStride, const uint8_t* mask) {
  if (width <= 0 || height <= 0 || palette.empty()) return;
  NearestColour nearest(palette);
  const int bands = BandCount(width, height);
  auto dither = [&](int first, int begin, int last) {
    if (mask) {
      DitherRows<true>(rgb, width, first, begin, last, nearest, indices, indexStride, mask);
    } else {
      DitherRows<false>(rgb, width, first, begin, last, nearest, indices, indexStride, mask);
    }
  };
  if (bands == 1) {
    dither(0, 0, height);  // the blocks of colours are filled as they are met
    return;
  }
  // Filling is not thread-safe: all of it first, shared out.
  RunInParallel(bands, [&](int band) {
    nearest.FillBlocks(NearestColour::kBlocks * uint32_t(band) / uint32_t(bands),
                       NearestColour::kBlocks * uint32_t(band + 1) / uint32_t(bands));
  });
  RunInParallel(bands, [&](int band) {
    int begin = height * band / bands, last = height * (band + 1) / bands;
    dither(std::max(begin - kLeadRows, 0), begin, last);
  });
}

}  // namespace w16
