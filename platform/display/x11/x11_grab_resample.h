// Resampling a picture of X pixels to RGB bytes band by band, so that a
// large desktop can be read a few rows at a time while they are in cache.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "display/frame/convert.h"

namespace w16::x11 {

// Each destination pixel is the rounded mean of the source pixels it covers
// (at least one each way), as ResampleToRgb gives, with fast paths for a
// copy and for halving.
class BandResampler {
 public:
  BandResampler(int w, int h, const PixelFormat& format, int dstW, int dstH, uint8_t* rgb);

  // The source rows destination row y covers: first, and one past the last.
  int SourceTop(int y) const;
  int SourceBottom(int y) const;
  // Fills destination rows y0 .. y1 - 1 from rows that start with source row
  // top (which is at most SourceTop(y0)) and reach SourceBottom(y1 - 1).
  void Rows(const uint32_t* pixels, ptrdiff_t stride, int top, int y0, int y1);

 private:
  template <typename Unpack>
  void RowsWith(const Unpack& unpack, const uint32_t* pixels, ptrdiff_t stride, int top, int y0,
                int y1);

  int w_, h_, dstW_, dstH_;
  PixelFormat format_;
  uint8_t* rgb_;
  std::vector<int> x0_, x1_;  // the source columns of each destination column
  std::vector<uint32_t> sums_;
};

}  // namespace w16::x11
