#include "display/frame/convert.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace w16::x11 {

namespace {

uint32_t PackChannel(uint8_t v, uint32_t mask) {
  if (mask == 0) return 0;
  int shift = std::countr_zero(mask);
  uint32_t max = mask >> shift;
  return ((v * max + 127) / 255) << shift;
}

uint8_t UnpackChannel(uint32_t pixel, uint32_t mask) {
  if (mask == 0) return 0;
  int shift = std::countr_zero(mask);
  uint32_t max = mask >> shift;
  return static_cast<uint8_t>((((pixel & mask) >> shift) * 255 + max / 2) / max);
}

// Widens one converted image row (already holding the row's pixels at
// image positions x0 * scale ...) to scale rows below it.
void CopyRowDown(uint32_t* row, ptrdiff_t outStride, int count, int scale) {
  for (int k = 1; k < scale; ++k) {
    std::memcpy(row + k * outStride, row, static_cast<size_t>(count) * sizeof(uint32_t));
  }
}

// Writes each of n pixels scale times.
template <typename Source>
void WidenRow(Source pixelAt, int n, uint32_t* out, int scale) {
  if (scale == 1) {
    for (int x = 0; x < n; ++x) out[x] = pixelAt(x);
  } else if (scale == 2) {
    for (int x = 0; x < n; ++x) {
      uint64_t p = pixelAt(x);
      p |= p << 32;
      std::memcpy(out + 2 * x, &p, sizeof p);
    }
  } else {
    for (int x = 0; x < n; ++x) {
      uint32_t p = pixelAt(x);
      std::fill_n(out + static_cast<ptrdiff_t>(x) * scale, scale, p);
    }
  }
}

// Eight indices are read as one word: byte loads would have to be repeated
// after every store, since a byte may alias anything.
// The unrolled loop is bound by how fast instructions are fetched, and is
// just over two cache lines long: where it starts a line its closing branch
// straddles the next line, which cost 15-20 % of a full frame. Where the
// linker puts this file's code moves with the libraries around it, so the
// function starts a line itself and the loop always sits past its checks.
[[gnu::noinline, gnu::aligned(64)]] void IndexedRow1(const uint8_t* in, int n, const uint32_t* lut,
                                                     uint32_t* out) {
  int x = 0;
  for (; x + 8 <= n; x += 8) {
    uint64_t v;
    std::memcpy(&v, in + x, sizeof v);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
#pragma GCC unroll 8
    for (int k = 0; k < 8; ++k) out[x + k] = lut[(v >> (8 * k)) & 0xFF];
  }
  for (; x < n; ++x) out[x] = lut[in[x]];
}

void IndexedRow2(const uint8_t* in, int n, const uint32_t* lut, uint32_t* out) {
  auto two = [lut](unsigned index) {
    uint64_t p = lut[index];
    return p | (p << 32);
  };
  int x = 0;
  for (; x + 8 <= n; x += 8) {
    uint64_t v;
    std::memcpy(&v, in + x, sizeof v);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
#pragma GCC unroll 8
    for (int k = 0; k < 8; ++k) {
      uint64_t p = two((v >> (8 * k)) & 0xFF);
      std::memcpy(out + 2 * (x + k), &p, sizeof p);
    }
  }
  for (; x < n; ++x) {
    uint64_t p = two(in[x]);
    std::memcpy(out + 2 * x, &p, sizeof p);
  }
}

// A run of tiles is a few short rows far apart in memory: asking for all
// their cache lines first lets them arrive together rather than a row at a
// time (the sleep between frames leaves them out of the caches).
void PrefetchLines(const Surface& src, const DirtyRect& rect, uint32_t* out, ptrdiff_t outStride,
                   int scale) {
  constexpr int kLine = 64;
  int n = rect.right - rect.left;
  for (int y = rect.top; y < rect.bottom; ++y) {
    const uint8_t* in = src.row8(y) + rect.left;
    for (int x = 0; x < n; x += kLine) __builtin_prefetch(in + x, 0);
    uint32_t* row = out + static_cast<ptrdiff_t>(y) * scale * outStride +
                    static_cast<ptrdiff_t>(rect.left) * scale;
    for (int k = 0; k < scale; ++k, row += outStride) {
      for (int x = 0; x < n * scale; x += kLine / 4) __builtin_prefetch(row + x, 1);
    }
  }
}

}  // namespace

uint32_t PixelFormat::Pack(uint8_t r, uint8_t g, uint8_t b) const {
  return PackChannel(r, redMask) | PackChannel(g, greenMask) | PackChannel(b, blueMask) | fillBits;
}

uint32_t PixelFormat::Unpack(uint32_t pixel) const {
  return (uint32_t{UnpackChannel(pixel, redMask)} << 16) |
         (uint32_t{UnpackChannel(pixel, greenMask)} << 8) | UnpackChannel(pixel, blueMask);
}

IndexLut BuildIndexLut(const std::array<PALETTEENTRY, 256>& palette, const PixelFormat& format) {
  IndexLut lut{};
  for (int i = 0; i < 256; ++i) {
    lut[i] = format.Pack(palette[i].peRed, palette[i].peGreen, palette[i].peBlue);
  }
  return lut;
}

bool ChangedSlots(const IndexLut& before, const IndexLut& after, SlotSet* changed) {
  *changed = SlotSet{};
  bool anyStatic = false;
  for (unsigned slot = 0; slot < 256; ++slot) {
    if (before[slot] == after[slot]) continue;
    anyStatic |= IsStaticSlot(slot);
    (*changed)[slot >> 6] |= uint64_t{1} << (slot & 63);
  }
  return anyStatic;
}

void ConvertIndexed(const Surface& src, const DirtyRect& rect, const uint32_t* lut, uint32_t* out,
                    ptrdiff_t outStride, int scale) {
  int n = rect.right - rect.left;
  // Large rectangles are long rows, which the hardware fetches ahead itself.
  constexpr int64_t kPrefetchPixels = 4096;
  if (int64_t{n} * (rect.bottom - rect.top) * scale * scale <= kPrefetchPixels) {
    PrefetchLines(src, rect, out, outStride, scale);
  }
  for (int y = rect.top; y < rect.bottom; ++y) {
    const uint8_t* in = src.row8(y) + rect.left;
    uint32_t* row = out + static_cast<ptrdiff_t>(y) * scale * outStride +
                    static_cast<ptrdiff_t>(rect.left) * scale;
    if (scale == 1) {
      IndexedRow1(in, n, lut, row);
    } else if (scale == 2) {
      IndexedRow2(in, n, lut, row);
    } else {
      WidenRow([in, lut](int x) { return lut[in[x]]; }, n, row, scale);
    }
    CopyRowDown(row, outStride, n * scale, scale);
  }
}

void ConvertDirect(const Surface& src, const DirtyRect& rect, const PixelFormat& format,
                   uint32_t* out, ptrdiff_t outStride, int scale) {
  int n = rect.right - rect.left;
  // Other layouts go through one table per channel.
  IndexLut red{}, green{}, blue{};
  bool direct = format.rgb888();
  if (!direct) {
    for (int v = 0; v < 256; ++v) {
      red[v] = format.Pack(static_cast<uint8_t>(v), 0, 0) & ~format.fillBits;
      green[v] = format.Pack(0, static_cast<uint8_t>(v), 0) & ~format.fillBits;
      blue[v] = format.Pack(0, 0, static_cast<uint8_t>(v)) & ~format.fillBits;
    }
  }
  uint32_t fill = format.fillBits;
  for (int y = rect.top; y < rect.bottom; ++y) {
    const uint32_t* in = src.row32(y) + rect.left;
    uint32_t* row = out + static_cast<ptrdiff_t>(y) * scale * outStride +
                    static_cast<ptrdiff_t>(rect.left) * scale;
    if (direct && fill == 0 && scale == 1) {
      // The server ignores the top byte of a 24-bit visual's pixel.
      std::memcpy(row, in, static_cast<size_t>(n) * sizeof(uint32_t));
    } else if (direct) {
      WidenRow([in, fill](int x) { return (in[x] & 0xFFFFFF) | fill; }, n, row, scale);
    } else {
      WidenRow(
          [&](int x) {
            uint32_t p = in[x];
            return red[(p >> 16) & 0xFF] | green[(p >> 8) & 0xFF] | blue[p & 0xFF] | fill;
          },
          n, row, scale);
    }
    CopyRowDown(row, outStride, n * scale, scale);
  }
}

namespace {
// True when one of the eight indices of v is a free slot (10-245): one
// whose byte plus 10 (mod 256) is 20 or more.
bool AnyFreeSlot(uint64_t v) {
  constexpr uint64_t kHigh = 0x8080808080808080u, kLow = 0x7F7F7F7F7F7F7F7Fu;
  constexpr uint64_t kTen = 0x0A0A0A0A0A0A0A0Au, kTwenty = 0x1414141414141414u;
  uint64_t y = ((v & kLow) + kTen) ^ (v & kHigh);
  return ((((y | kHigh) - kTwenty) | y) & kHigh) != 0;
}

void RecolourRect(const Surface& src, const DirtyRect& rect, const uint32_t* lut, uint32_t* out,
                  ptrdiff_t outStride, int scale) {
  for (int y = rect.top; y < rect.bottom; ++y) {
    const uint8_t* in = src.row8(y);
    uint32_t* row = out + static_cast<ptrdiff_t>(y) * scale * outStride;
    int x = rect.left;
    for (; x + 8 <= rect.right; x += 8) {
      uint64_t v;
      std::memcpy(&v, in + x, sizeof v);
      if (!AnyFreeSlot(v)) continue;
      if (scale == 1) {
        if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
#pragma GCC unroll 8
        for (int k = 0; k < 8; ++k) row[x + k] = lut[(v >> (8 * k)) & 0xFF];
      } else {
        ConvertIndexed(src, DirtyRect{x, y, x + 8, y + 1}, lut, out, outStride, scale);
      }
    }
    if (x < rect.right) {
      ConvertIndexed(src, DirtyRect{x, y, rect.right, y + 1}, lut, out, outStride, scale);
    }
  }
}

void Prefetch(const Surface& src, const DirtyRect& rect, uint32_t* out, ptrdiff_t outStride,
              int scale) {
  for (int y = rect.top; y < rect.bottom; ++y) {
    __builtin_prefetch(src.row8(y) + rect.left, 0);
    __builtin_prefetch(out + static_cast<ptrdiff_t>(y) * scale * outStride +
                           static_cast<ptrdiff_t>(rect.left) * scale,
                       1);
  }
}
}  // namespace

void RecolourIndexed(const Surface& src, const std::vector<DirtyRect>& rects, const uint32_t* lut,
                     uint32_t* out, ptrdiff_t outStride, int scale) {
  constexpr size_t kAhead = 16;
  size_t n = rects.size();
  for (size_t i = 0; i < std::min(n, kAhead); ++i) Prefetch(src, rects[i], out, outStride, scale);
  for (size_t i = 0; i < n; ++i) {
    if (i + kAhead < n) Prefetch(src, rects[i + kAhead], out, outStride, scale);
    RecolourRect(src, rects[i], lut, out, outStride, scale);
  }
}

void ConvertPixels(const Surface& src, const std::vector<uint32_t>& pixels, int width, int height,
                   const uint32_t* lut, const PixelFormat& format, uint32_t* out,
                   ptrdiff_t outStride, int scale) {
  bool indexed = src.depth() == 8;
  bool plain = !indexed && format.rgb888();
  for (uint32_t p : pixels) {
    int x = PixelX(p), y = PixelY(p);
    if (x >= width || y >= height) continue;
    uint32_t pixel;
    if (indexed) {
      pixel = lut[src.row8(y)[x]];
    } else if (plain) {
      pixel = (src.row32(y)[x] & 0xFFFFFF) | format.fillBits;
    } else {
      uint32_t c = src.row32(y)[x];
      pixel = format.Pack(static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                          static_cast<uint8_t>(c));
    }
    uint32_t* row =
        out + static_cast<ptrdiff_t>(y) * scale * outStride + static_cast<ptrdiff_t>(x) * scale;
    if (scale == 1) {
      *row = pixel;
    } else {
      for (int k = 0; k < scale; ++k) std::fill_n(row + k * outStride, scale, pixel);
    }
  }
}

namespace {
// One row of ConvertListedPixels: the listed pixels of words of listing,
// converted from in into row (image pixels, scale x scale each); the tiles
// where a colour changed marked in tileRow. A word's pixels mark their tiles
// in a register first: a read, change and write of tileRow for every pixel
// would chain each pixel to the last.
template <int kScale>
int64_t RecolourListedRow(const uint64_t* listed, int words, uint64_t lastMask, const uint8_t* in,
                          const std::array<uint8_t, 256>& isMoved, const uint32_t* lut,
                          uint32_t* row, ptrdiff_t outStride, int scale, int shiftX,
                          uint64_t* tileRow) {
  const int step = kScale > 0 ? kScale : scale;
  int64_t converted = 0;
  for (int w = 0; w < words; ++w) {
    uint64_t bits = listed[w];
    if (w == words - 1) bits &= lastMask;
    if (bits == 0) continue;
    const int base = w * 64, firstTile = base >> shiftX;
    uint64_t hits = 0;
    // Branch-free: a slot that kept its colour is written unchanged, and
    // only marks its tile when it moved.
    for (; bits != 0; bits &= bits - 1) {
      int x = base + std::countr_zero(bits);
      uint8_t index = in[x];
      uint64_t hit = isMoved[index];
      uint32_t pixel = lut[index];
      if constexpr (kScale == 1) {
        row[x] = pixel;
      } else {
        uint32_t* at = row + static_cast<ptrdiff_t>(x) * step;
        for (int k = 0; k < step; ++k) std::fill_n(at + k * outStride, step, pixel);
      }
      hits |= hit << ((x >> shiftX) - firstTile);
      converted += static_cast<int64_t>(hit);
    }
    // A word's tiles never straddle two words of the tile row: a word holds
    // 64 >> shiftX of them (or one), at a multiple of that.
    tileRow[firstTile >> 6] |= hits << (firstTile & 63);
  }
  return converted;
}
}  // namespace

int64_t ConvertListedPixels(const Surface& src, const TileRecord& tiles, const SlotSet& moved,
                            int width, int height, const uint32_t* lut, uint32_t* out,
                            ptrdiff_t outStride, int scale, std::vector<uint64_t>* touched) {
  touched->assign(size_t(tiles.tilesY()) * tiles.wordsPerRow(), 0);
  width = std::min({width, tiles.width(), src.width()});
  height = std::min({height, tiles.height(), src.height()});
  if (width <= 0 || height <= 0 || src.depth() != 8) return 0;
  int64_t converted = 0;
  std::array<uint8_t, 256> isMoved{};
  for (unsigned slot = 0; slot < 256; ++slot) isMoved[slot] = moved[slot >> 6] >> (slot & 63) & 1;
  const int words = (width + 63) / 64;
  const uint64_t lastMask = (width & 63) ? ~uint64_t{0} >> (64 - (width & 63)) : ~uint64_t{0};
  const int shiftX = tiles.tileShiftX(), shiftY = tiles.tileShiftY();
  // The sleep between frames leaves the screen cold, and the listed pixels
  // of a row touch most of its cache lines: fetch rows ahead, whole.
  constexpr int kRowsAhead = 2;
  const auto fetchRow = [&](int y) {
    const uint8_t* in = src.row8(y);
    for (int x = 0; x < width; x += 64) __builtin_prefetch(in + x, 0);
  };
  for (int y = 0; y < std::min(height, kRowsAhead); ++y) fetchRow(y);
  for (int y = 0; y < height; ++y) {
    if (y + kRowsAhead < height) fetchRow(y + kRowsAhead);
    const uint64_t* listed = tiles.listedPixelRow(y);
    const uint8_t* in = src.row8(y);
    uint32_t* row = out + static_cast<ptrdiff_t>(y) * scale * outStride;
    uint64_t* tileRow = touched->data() + size_t(y >> shiftY) * tiles.wordsPerRow();
    converted += scale == 1 ? RecolourListedRow<1>(listed, words, lastMask, in, isMoved, lut, row,
                                                   outStride, scale, shiftX, tileRow)
                            : RecolourListedRow<0>(listed, words, lastMask, in, isMoved, lut, row,
                                                   outStride, scale, shiftX, tileRow);
  }
  return converted;
}

namespace {
// One channel of pixels, unpacked with the shift and scale worked out once.
struct Channel {
  explicit Channel(uint32_t mask)
      : mask(mask), shift(mask ? std::countr_zero(mask) : 0), max(mask ? mask >> shift : 1) {}
  uint8_t operator()(uint32_t pixel) const {
    if (max == 255) return static_cast<uint8_t>((pixel & mask) >> shift);
    return mask ? static_cast<uint8_t>((((pixel & mask) >> shift) * 255 + max / 2) / max) : 0;
  }
  uint32_t mask;
  int shift;
  uint32_t max;
};
}  // namespace

void ResampleToRgb(const uint32_t* pixels, ptrdiff_t stride, int w, int h,
                   const PixelFormat& format, int dstW, int dstH, std::vector<uint8_t>* rgb) {
  rgb->assign(static_cast<size_t>(std::max(dstW, 0)) * std::max(dstH, 0) * 3, 0);
  if (w <= 0 || h <= 0 || dstW <= 0 || dstH <= 0) return;
  Channel red(format.redMask), green(format.greenMask), blue(format.blueMask);
  if (w == dstW && h == dstH) {
    // Pixel for pixel: the common case of a desktop as large as the screen.
    for (int y = 0; y < h; ++y) {
      const uint32_t* row = pixels + y * stride;
      uint8_t* out = rgb->data() + static_cast<size_t>(y) * w * 3;
      for (int x = 0; x < w; ++x) {
        uint32_t p = row[x];
        out[3 * x] = red(p);
        out[3 * x + 1] = green(p);
        out[3 * x + 2] = blue(p);
      }
    }
    return;
  }
  // Source column span of each destination column: at least one pixel, so
  // enlarging picks the nearest and shrinking averages.
  std::vector<int> x0(dstW), x1(dstW);
  for (int x = 0; x < dstW; ++x) {
    x0[x] = static_cast<int>(int64_t{x} * w / dstW);
    x1[x] = std::max(x0[x] + 1, static_cast<int>(int64_t{x + 1} * w / dstW));
  }
  std::vector<uint32_t> sums(static_cast<size_t>(dstW) * 3);
  for (int y = 0; y < dstH; ++y) {
    int y0 = static_cast<int>(int64_t{y} * h / dstH);
    int y1 = std::max(y0 + 1, static_cast<int>(int64_t{y + 1} * h / dstH));
    std::fill(sums.begin(), sums.end(), 0);
    for (int sy = y0; sy < y1; ++sy) {
      const uint32_t* row = pixels + sy * stride;
      for (int x = 0; x < dstW; ++x) {
        for (int sx = x0[x]; sx < x1[x]; ++sx) {
          uint32_t p = row[sx];
          sums[3 * x] += red(p);
          sums[3 * x + 1] += green(p);
          sums[3 * x + 2] += blue(p);
        }
      }
    }
    uint8_t* out = rgb->data() + static_cast<size_t>(y) * dstW * 3;
    for (int x = 0; x < dstW; ++x) {
      uint32_t count = static_cast<uint32_t>((x1[x] - x0[x]) * (y1 - y0));
      for (int c = 0; c < 3; ++c) {
        out[3 * x + c] = static_cast<uint8_t>((sums[3 * x + c] + count / 2) / count);
      }
    }
  }
}

}  // namespace w16::x11
