// Carrying out a frame's plan on the image: what it converts whole, what it
// recolours, and the pixels logged one by one unless the display draws them
// as points.
#pragma once

#include <cstddef>
#include <cstdint>

#include "display/frame/convert.h"
#include "display/frame/present_plan.h"

namespace w16::x11 {

// The image is out (pixel 0,0), outStride pixels a row, scale x scale image
// pixels an emulated one; lut colours an 8-bit surface, format a 24-bit one.
// Only the part width x height is shown. Returns the pixels converted.
int64_t ConvertPlanned(const Surface& src, const TileRecord& tiles, const PresentPlan& plan,
                       const uint32_t* lut, const PixelFormat& format, int width, int height,
                       uint32_t* out, ptrdiff_t outStride, int scale);

}  // namespace w16::x11
