#include "picture/picture_scale.h"

#include <algorithm>
#include <cmath>

#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_STATIC
#include "stb_image_resize.h"

namespace w16 {

RgbImage ScaleToCover(const RgbImage& in, int width, int height) {
  RgbImage out;
  if (width <= 0 || height <= 0) return out;
  bool usable = !in.empty() && in.rgb.size() >= size_t(in.width) * in.height * 3;
  if (usable && in.width == width && in.height == height) return in;
  out.width = width;
  out.height = height;
  out.rgb.assign(size_t(width) * height * 3, 0);
  if (!usable) return out;

  // The scale that makes the picture at least as large as the target on both
  // axes; the part of the source that lands on the target, in 0..1 units.
  double scale = std::max(double(width) / in.width, double(height) / in.height);
  double usedW = std::min(1.0, width / scale / in.width);
  double usedH = std::min(1.0, height / scale / in.height);

  // A picture far longer on one axis than the screen's shape (a strip a
  // million pixels wide) shows a sliver of itself: the resizer is given only
  // that sliver and what its filter reaches beyond it, not the whole width.
  const RgbImage* source = &in;
  RgbImage sliver;
  double x0 = (1.0 - usedW) / 2 * in.width, x1 = (1.0 + usedW) / 2 * in.width;
  double y0 = (1.0 - usedH) / 2 * in.height, y1 = (1.0 + usedH) / 2 * in.height;
  if (usedW < 0.5 || usedH < 0.5) {
    int margin = int(std::ceil(2 / std::min(scale, 1.0))) + 2;
    int left = std::max(0, int(std::floor(x0)) - margin),
        right = std::min(in.width, int(std::ceil(x1)) + margin);
    int top = std::max(0, int(std::floor(y0)) - margin),
        bottom = std::min(in.height, int(std::ceil(y1)) + margin);
    sliver.width = right - left;
    sliver.height = bottom - top;
    sliver.rgb.resize(size_t(sliver.width) * sliver.height * 3);
    for (int y = 0; y < sliver.height; ++y)
      std::copy_n(in.pixel(left, top + y), size_t(sliver.width) * 3, sliver.pixel(0, y));
    x0 -= left, x1 -= left, y0 -= top, y1 -= top;
    source = &sliver;
  }
  float s0 = float(x0 / source->width), s1 = float(x1 / source->width);
  float t0 = float(y0 / source->height), t1 = float(y1 / source->height);

  // Catmull-Rom when enlarging, Mitchell when shrinking (stb's defaults), in
  // linear light so that fine light-on-dark detail keeps its brightness.
  stbir_resize_region(source->rgb.data(), source->width, source->height, source->width * 3,
                      out.rgb.data(), width, height, width * 3, STBIR_TYPE_UINT8, 3,
                      STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP, STBIR_EDGE_CLAMP,
                      STBIR_FILTER_DEFAULT, STBIR_FILTER_DEFAULT, STBIR_COLORSPACE_SRGB, nullptr,
                      s0, t0, s1, t1);
  return out;
}

}  // namespace w16
