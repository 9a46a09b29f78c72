/*
 * Manages the life of the pixel memory and puts off its zeroing. Allocate records the size and
 * sets a pending flag; the first access to the pixels, or ZeroOutside, ends in ZeroPendingOutside,
 * which clears the flag and writes the zeros. Allocating and moving both take a fresh allocation
 * number and restart the write count, so a stamp taken earlier no longer matches.
 */
#include "gdi/surface.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace w16 {

namespace {
// Larger than any screen we emulate; keeps a wild size from taking all memory.
constexpr int64_t kMaxPixels = int64_t{1} << 28;

// Counts from 1, so a default-constructed surface, whose number is 0, shares its stamp with no
// allocated one.
uint64_t NewAllocation() {
  static uint64_t last = 0;
  return ++last;
}
}  // namespace

Surface& Surface::operator=(Surface&& other) noexcept {
  if (this == &other) return *this;
  width_ = std::exchange(other.width_, 0);
  height_ = std::exchange(other.height_, 0);
  depth_ = std::exchange(other.depth_, 8);
  stride_ = std::exchange(other.stride_, 0);
  pixels_ = std::move(other.pixels_);
  zeroPending_ = std::exchange(other.zeroPending_, false);
  // Both objects now hold other pixels than they did.
  allocation_ = NewAllocation();
  writes_ = 0;
  other.allocation_ = NewAllocation();
  other.writes_ = 0;
  return *this;
}

bool Surface::Allocate(int width, int height, int depth) {
  // The old state is dropped before the arguments are checked, so a failed call leaves an empty
  // surface with a new stamp.
  pixels_.reset();
  width_ = height_ = 0;
  stride_ = 0;
  zeroPending_ = false;
  allocation_ = NewAllocation();
  writes_ = 0;
  if (width <= 0 || height <= 0 || (depth != 8 && depth != 24)) return false;
  if (int64_t{width} * height > kMaxPixels) return false;
  int bpp = depth == 8 ? 1 : 4;
  size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * bpp;
  pixels_ = AllocatePixels(bytes);
  if (!pixels_) return false;
  zeroPending_ = true;
  width_ = width;
  height_ = height;
  depth_ = depth;
  stride_ = static_cast<ptrdiff_t>(width) * bpp;
  return true;
}

void Surface::ZeroPendingOutside(int left, int top, int right, int bottom) const {
  if (!zeroPending_) return;
  zeroPending_ = false;
  left = std::clamp(left, 0, width_);
  right = std::clamp(right, left, width_);
  top = std::clamp(top, 0, height_);
  bottom = std::clamp(bottom, top, height_);
  if (left == right) top = bottom = 0;  // nothing kept: every row is zeroed whole
  uint8_t* p = pixels_.get();
  int bpp = bytesPerPixel();
  // Keeping 2,3 to 6,7 of a 10 by 10 surface zeroes rows 0 to 2 and 7 to 9 whole, and columns 0 to
  // 1 and 6 to 9 of the rows between.
  std::memset(p, 0, static_cast<size_t>(top) * stride_);
  for (int y = top; y < bottom && (left > 0 || right < width_); ++y) {
    uint8_t* row = p + y * stride_;
    std::memset(row, 0, static_cast<size_t>(left) * bpp);
    std::memset(row + static_cast<ptrdiff_t>(right) * bpp, 0,
                static_cast<size_t>(width_ - right) * bpp);
  }
  std::memset(p + bottom * stride_, 0, static_cast<size_t>(height_ - bottom) * stride_);
}

}  // namespace w16
