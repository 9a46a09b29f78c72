#include "picture/picture_scale.h"

#include <algorithm>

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
  float s0 = float((1.0 - usedW) / 2), s1 = float((1.0 + usedW) / 2);
  float t0 = float((1.0 - usedH) / 2), t1 = float((1.0 + usedH) / 2);

  // Catmull-Rom when enlarging, Mitchell when shrinking (stb's defaults), in
  // linear light so that fine light-on-dark detail keeps its brightness.
  stbir_resize_region(in.rgb.data(), in.width, in.height, in.width * 3, out.rgb.data(), width, height,
                      width * 3, STBIR_TYPE_UINT8, 3, STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP,
                      STBIR_EDGE_CLAMP, STBIR_FILTER_DEFAULT, STBIR_FILTER_DEFAULT, STBIR_COLORSPACE_SRGB,
                      nullptr, s0, t0, s1, t1);
  return out;
}

}  // namespace w16
