// Turning the emulated screen into the pixels of an X image: a lookup table
// from palette index to pixel (depth 8), a channel repack (depth 24), and a
// whole-number nearest-neighbour scale so every emulated pixel stays a sharp
// square. Pure functions, so they can be measured and tested without X.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/screen.h"
#include "core/surface.h"
#include "w16/types.h"

namespace w16::x11 {

// Where red, green and blue sit in a pixel of the X visual. fillBits are set
// in every pixel (the alpha of a 32-bit visual), so nothing shows through.
struct PixelFormat {
  uint32_t redMask = 0xFF0000;
  uint32_t greenMask = 0x00FF00;
  uint32_t blueMask = 0x0000FF;
  uint32_t fillBits = 0;

  uint32_t Pack(uint8_t r, uint8_t g, uint8_t b) const;
  // 0x00RRGGBB of a pixel.
  uint32_t Unpack(uint32_t pixel) const;
  // The pixel is 0x00RRGGBB (plus fillBits): depth 24 screens copy straight.
  bool rgb888() const {
    return redMask == 0xFF0000 && greenMask == 0x00FF00 && blueMask == 0x0000FF;
  }
};

using IndexLut = std::array<uint32_t, 256>;
IndexLut BuildIndexLut(const std::array<PALETTEENTRY, 256>& palette, const PixelFormat& format);
// Sets in changed the slots whose pixel differs between the two tables;
// true when a static slot is among them (then every pixel may show it).
bool ChangedSlots(const IndexLut& before, const IndexLut& after, SlotSet* changed);

// Converts the rect (screen pixels) of an 8-bit surface through lut into out,
// which is the whole image (pixel 0,0), outStride pixels a row, each screen
// pixel becoming scale x scale image pixels. The caller clips rect to both.
void ConvertIndexed(const Surface& src, const DirtyRect& rect, const uint32_t* lut, uint32_t* out,
                    ptrdiff_t outStride, int scale);
// The same for a 24-bit surface (0x00RRGGBB pixels).
void ConvertDirect(const Surface& src, const DirtyRect& rect, const PixelFormat& format,
                   uint32_t* out, ptrdiff_t outStride, int scale);
// The image pixel of one screen pixel value (a slot at depth 8, 0x00RRGGBB
// at depth 24).
inline uint32_t ImagePixel(uint32_t value, int depth, const uint32_t* lut,
                           const PixelFormat& format) {
  if (depth == 8) return lut[value & 0xFF];
  return format.Pack(uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value));
}
// Whichever of the two the surface's depth needs.
inline void ConvertRect(const Surface& src, const DirtyRect& rect, const uint32_t* lut,
                        const PixelFormat& format, uint32_t* out, ptrdiff_t outStride, int scale) {
  if (src.depth() == 8) {
    ConvertIndexed(src, rect, lut, out, outStride, scale);
  } else {
    ConvertDirect(src, rect, format, out, outStride, scale);
  }
}
// ConvertIndexed for the pixels of the rects that may have changed colour
// when only free palette slots did: pixels in groups of eight of the static
// colours alone are skipped, so a black background costs a read of it. The
// rects are small and scattered: their rows are fetched a few rects ahead.
void RecolourIndexed(const Surface& src, const std::vector<DirtyRect>& rects, const uint32_t* lut,
                     uint32_t* out, ptrdiff_t outStride, int scale);
// Converts single pixels (PackPixel positions) of an 8-bit (lut) or 24-bit
// (format) surface; those outside width x height are left out.
void ConvertPixels(const Surface& src, const std::vector<uint32_t>& pixels, int width, int height,
                   const uint32_t* lut, const PixelFormat& format, uint32_t* out,
                   ptrdiff_t outStride, int scale);
// After a palette change: converts the record's listed pixels (set one by
// one with a free slot) of an 8-bit surface whose slot is in moved, within
// width x height, and sets the bits of their tiles in touched (laid out as
// the record's tile rows; resized and cleared here). The listed pixels are
// read in screen order; only those whose colour changed mark their tiles
// (the others may be written again, unchanged). Returns how many changed.
int64_t ConvertListedPixels(const Surface& src, const TileRecord& tiles, const SlotSet& moved,
                            int width, int height, const uint32_t* lut, uint32_t* out,
                            ptrdiff_t outStride, int scale, std::vector<uint64_t>* touched);

// Resamples a w x h picture of X pixels to dstW x dstH RGB bytes (3 a
// pixel), averaging the source pixels each destination pixel covers.
void ResampleToRgb(const uint32_t* pixels, ptrdiff_t stride, int w, int h,
                   const PixelFormat& format, int dstW, int dstH, std::vector<uint8_t>* rgb);

}  // namespace w16::x11
