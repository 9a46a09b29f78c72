// A rectangle of pixels: the screen or a bitmap. Depth 8 holds system
// palette indices, one byte a pixel; depth 24 holds 0x00RRGGBB, four bytes a
// pixel. Rows are contiguous, stride bytes apart.
#pragma once

#include <cstdint>
#include <memory>

namespace w16 {

class Surface {
 public:
  Surface() = default;
  // Allocates zeroed pixels; returns false (and stays empty) when the size is
  // not positive or the memory cannot be had.
  bool Allocate(int width, int height, int depth);

  int width() const { return width_; }
  int height() const { return height_; }
  int depth() const { return depth_; }
  int bytesPerPixel() const { return depth_ == 8 ? 1 : 4; }
  ptrdiff_t stride() const { return stride_; }
  bool empty() const { return pixels_ == nullptr; }

  uint8_t* row8(int y) { return pixels_.get() + y * stride_; }
  const uint8_t* row8(int y) const { return pixels_.get() + y * stride_; }
  uint32_t* row32(int y) { return reinterpret_cast<uint32_t*>(pixels_.get() + y * stride_); }
  const uint32_t* row32(int y) const {
    return reinterpret_cast<const uint32_t*>(pixels_.get() + y * stride_);
  }
  uint8_t* bytes() { return pixels_.get(); }
  const uint8_t* bytes() const { return pixels_.get(); }

  // The raw pixel value at x, y (index or 0x00RRGGBB); the caller checks bounds.
  uint32_t Get(int x, int y) const { return depth_ == 8 ? row8(y)[x] : row32(y)[x]; }
  void Set(int x, int y, uint32_t v) {
    if (depth_ == 8) row8(y)[x] = static_cast<uint8_t>(v); else row32(y)[x] = v;
  }

 private:
  int width_ = 0;
  int height_ = 0;
  int depth_ = 8;
  ptrdiff_t stride_ = 0;
  std::unique_ptr<uint8_t[]> pixels_;
};

}  // namespace w16
