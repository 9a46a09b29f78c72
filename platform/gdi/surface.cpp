#include "gdi/surface.h"

#include <cstring>
#include <new>

namespace w16 {

namespace {
// Larger than any screen we emulate; keeps a wild size from taking all memory.
constexpr int64_t kMaxPixels = int64_t{1} << 28;
}

bool Surface::Allocate(int width, int height, int depth) {
  pixels_.reset();
  width_ = height_ = 0;
  stride_ = 0;
  if (width <= 0 || height <= 0 || (depth != 8 && depth != 24)) return false;
  if (int64_t{width} * height > kMaxPixels) return false;
  int bpp = depth == 8 ? 1 : 4;
  size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * bpp;
  pixels_.reset(new (std::nothrow) uint8_t[bytes]);
  if (!pixels_) return false;
  std::memset(pixels_.get(), 0, bytes);
  width_ = width;
  height_ = height;
  depth_ = depth;
  stride_ = static_cast<ptrdiff_t>(width) * bpp;
  return true;
}

}  // namespace w16
