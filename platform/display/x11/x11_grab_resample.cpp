/*
 * Copies, shrinks or enlarges a picture of X pixels into packed RGB bytes, one band of rows per
 * call. The constructor works out once which source columns each destination column covers; Rows
 * picks an unpacker from the colour masks, and RowsWith picks a copy, a halving or a general
 * average for each row. Output is placed by absolute destination row, so bands can be filled in
 * separate calls.
 */
#include "display/x11/x11_grab_resample.h"

#include <algorithm>
#include <bit>
#include <type_traits>

namespace w16::x11 {
namespace {

// One channel of a pixel as 0-255.
struct Channel {
  // Mask 0xF800 gives shift 11 and max 31. A zero mask gets max 1, and the channel then reads as
  // 0.
  explicit Channel(uint32_t mask)
      : mask(mask), shift(mask ? std::countr_zero(mask) : 0), max(mask ? mask >> shift : 1) {}
  uint32_t operator()(uint32_t pixel) const {
    if (max == 255) return (pixel & mask) >> shift;
    // Rounded scaling to 0-255: the value 16 of a five-bit channel gives (16 * 255 + 15) / 31 =
    // 132.
    return mask ? (((pixel & mask) >> shift) * 255 + max / 2) / max : 0;
  }
  uint32_t mask;
  int shift;
  uint32_t max;
};

struct UnpackAny {
  Channel red, green, blue;
  void operator()(uint32_t p, uint32_t* c) const { c[0] = red(p), c[1] = green(p), c[2] = blue(p); }
};

struct UnpackRgb888 {
  void operator()(uint32_t p, uint32_t* c) const {
    c[0] = p >> 16 & 0xFF, c[1] = p >> 8 & 0xFF, c[2] = p & 0xFF;
  }
};

// A row at its own size.
template <typename Unpack>
void CopyRow(const Unpack& unpack, const uint32_t* row, int width, uint8_t* out) {
  uint32_t c[3];
  for (int x = 0; x < width; ++x, out += 3) {
    unpack(row[x], c);
    out[0] = uint8_t(c[0]), out[1] = uint8_t(c[1]), out[2] = uint8_t(c[2]);
  }
}

// Two rows halved both ways into width pixels: red and blue summed side by
// side in one word, green in another.
void HalveRowsRgb888(const uint32_t* row, const uint32_t* next, int width, uint8_t* out) {
  for (int x = 0; x < width; ++x, out += 3) {
    uint32_t a = row[2 * x], b = row[2 * x + 1], c = next[2 * x], d = next[2 * x + 1];
    // Each channel's sum is at most 4 * 255 + 2 = 1022, ten bits, so blue cannot carry into red at
    // bit 16. The constant adds 2 to both sums, to round the division by 4.
    uint32_t redBlue = (a & 0xFF00FF) + (b & 0xFF00FF) + (c & 0xFF00FF) + (d & 0xFF00FF) + 0x20002;
    uint32_t green = (a & 0xFF00) + (b & 0xFF00) + (c & 0xFF00) + (d & 0xFF00) + 0x200;
    out[0] = uint8_t(redBlue >> 18), out[1] = uint8_t(green >> 10), out[2] = uint8_t(redBlue >> 2);
  }
}

// Two rows halved both ways into width pixels, a channel at a time.
template <typename Unpack>
void HalveRows(const Unpack& unpack, const uint32_t* row, const uint32_t* next, int width,
               uint8_t* out) {
  uint32_t c[3], d[3];
  for (int x = 0; x < width; ++x, out += 3) {
    uint32_t s[3];
    unpack(row[2 * x], c), unpack(row[2 * x + 1], d);
    for (int a = 0; a < 3; ++a) s[a] = c[a] + d[a];
    unpack(next[2 * x], c), unpack(next[2 * x + 1], d);
    for (int a = 0; a < 3; ++a) out[a] = uint8_t((s[a] + c[a] + d[a] + 2) / 4);
  }
}

// Any shrink: each output pixel the mean of source columns [x0, x1) of
// rows rows, summed in sums (three a pixel).
template <typename Unpack>
void AverageRows(const Unpack& unpack, const uint32_t* row, ptrdiff_t stride, int rows,
                 const std::vector<int>& x0, const std::vector<int>& x1,
                 std::vector<uint32_t>* sums, uint8_t* out) {
  uint32_t c[3];
  const size_t width = x0.size();
  // The buffer is reused for each destination row, so the previous row's sums have to go first.
  std::fill(sums->begin(), sums->end(), 0);
  for (int sy = 0; sy < rows; ++sy, row += stride) {
    for (size_t x = 0; x < width; ++x) {
      for (int sx = x0[x]; sx < x1[x]; ++sx) {
        unpack(row[sx], c);
        for (size_t a = 0; a < 3; ++a) (*sums)[x * 3 + a] += c[a];
      }
    }
  }
  for (size_t x = 0; x < width; ++x, out += 3) {
    uint32_t count = uint32_t((x1[x] - x0[x]) * rows);
    for (size_t a = 0; a < 3; ++a) out[a] = uint8_t(((*sums)[x * 3 + a] + count / 2) / count);
  }
}

}  // namespace

BandResampler::BandResampler(int w, int h, const PixelFormat& format, int dstW, int dstH,
                             uint8_t* rgb)
    : w_(w),
      h_(h),
      dstW_(dstW),
      dstH_(dstH),
      format_(format),
      rgb_(rgb),
      x0_(size_t(dstW)),
      x1_(size_t(dstW)),
      sums_(size_t(dstW) * 3) {
  for (int x = 0; x < dstW; ++x) {
    x0_[size_t(x)] = int(int64_t{x} * w / dstW);
    // 5 columns into 2 cover [0, 2) and [2, 5). When enlarging, say 2 into 4, the plain range can
    // come out empty; forcing at least one column repeats the source and keeps the divisor in
    // AverageRows above zero.
    x1_[size_t(x)] = std::max(x0_[size_t(x)] + 1, int(int64_t{x + 1} * w / dstW));
  }
}

int BandResampler::SourceTop(int y) const { return int(int64_t{y} * h_ / dstH_); }

int BandResampler::SourceBottom(int y) const {
  return std::max(SourceTop(y) + 1, int(int64_t{y + 1} * h_ / dstH_));
}

// Calls on one resampler must not overlap, as the general path shares sums_.
void BandResampler::Rows(const uint32_t* pixels, ptrdiff_t stride, int top, int y0, int y1) {
  if (format_.redMask == 0xFF0000 && format_.greenMask == 0xFF00 && format_.blueMask == 0xFF) {
    RowsWith(UnpackRgb888{}, pixels, stride, top, y0, y1);
  } else {
    RowsWith(
        UnpackAny{Channel(format_.redMask), Channel(format_.greenMask), Channel(format_.blueMask)},
        pixels, stride, top, y0, y1);
  }
}

template <typename Unpack>
void BandResampler::RowsWith(const Unpack& unpack, const uint32_t* pixels, ptrdiff_t stride,
                             int top, int y0, int y1) {
  for (int y = y0; y < y1; ++y) {
    const int sy0 = SourceTop(y), sy1 = SourceBottom(y);
    // pixels begins at source row top, so a top beyond sy0 would point before the buffer.
    const uint32_t* row = pixels + (sy0 - top) * stride;
    uint8_t* out = rgb_ + size_t(y) * dstW_ * 3;
    // Chosen per row, since the number of rows covered can vary: 3 source rows into 2 give one
    // row, then two.
    if (w_ == dstW_ && sy1 - sy0 == 1) {
      CopyRow(unpack, row, dstW_, out);
    } else if (w_ == 2 * dstW_ && sy1 - sy0 == 2) {
      if constexpr (std::is_same_v<Unpack, UnpackRgb888>) {
        HalveRowsRgb888(row, row + stride, dstW_, out);
      } else {
        HalveRows(unpack, row, row + stride, dstW_, out);
      }
    } else {
      AverageRows(unpack, row, stride, sy1 - sy0, x0_, x1_, &sums_, out);
    }
  }
}

}  // namespace w16::x11
