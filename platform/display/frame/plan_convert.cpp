/*
 * Runs the plan in three passes over the image, whole rectangles, recoloured ones, then logged
 * pixels, totalling their sizes.
 */
#include "display/frame/plan_convert.h"

namespace w16::x11 {

int64_t ConvertPlanned(const Surface& src, const TileRecord& tiles, const PresentPlan& plan,
                       const uint32_t* lut, const PixelFormat& format, int width, int height,
                       uint32_t* out, ptrdiff_t outStride, int scale) {
  int64_t converted = 0;
  for (const DirtyRect& r : plan.convert) {
    ConvertRect(src, r, lut, format, out, outStride, scale);
    converted += int64_t{r.right - r.left} * (r.bottom - r.top);
  }
  RecolourIndexed(src, plan.recolour, lut, out, outStride, scale);
  // Counted by full area, 16 x 8 as 128, however few pixels hold a free slot.
  for (const DirtyRect& r : plan.recolour) {
    converted += int64_t{r.right - r.left} * (r.bottom - r.top);
  }
  if (plan.loggedPixels && !plan.anyPoints) {
    ConvertPixels(src, tiles.loggedPixels(), width, height, lut, format, out, outStride, scale);
    // Counts log entries, so a pixel logged twice adds two.
    converted += static_cast<int64_t>(tiles.loggedPixels().size());
  }
  return converted;
}

}  // namespace w16::x11
