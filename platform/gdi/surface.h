// A rectangle of pixels: the screen or a bitmap. Depth 8 holds system
// palette indices, one byte a pixel; depth 24 holds 0x00RRGGBB, four bytes a
// pixel. Rows are contiguous, stride bytes apart.
#pragma once

#include <cstdint>
#include <memory>

#include "gdi/pixel_memory.h"

namespace w16 {

class Surface {
 public:
  Surface() = default;
  Surface(Surface&& other) noexcept { *this = std::move(other); }
  Surface& operator=(Surface&& other) noexcept;

  // Allocates pixels that read as zero; returns false (and stays empty) when
  // the size is not positive or the memory cannot be had. The zeroing waits
  // for the first use of the pixels, so a caller about to overwrite most of
  // them can have it skip those (ZeroOutside).
  bool Allocate(int width, int height, int depth);
  // Zeroes now, if still to be done, every pixel outside the rectangle
  // (right and bottom exclusive); the caller writes every pixel inside it
  // before reading any.
  void ZeroOutside(int left, int top, int right, int bottom) {
    ZeroPendingOutside(left, top, right, bottom);
  }

  int width() const { return width_; }
  int height() const { return height_; }
  int depth() const { return depth_; }
  int bytesPerPixel() const { return depth_ == 8 ? 1 : 4; }
  ptrdiff_t stride() const { return stride_; }
  bool empty() const { return pixels_ == nullptr; }

  // Every hand-out of the pixels for writing, and every allocation, changes
  // the stamp: a surface whose stamp is as it was holds the pixels it had.
  struct Stamp {
    uint64_t allocation = 0;  // unique to one allocation
    uint64_t writes = 0;
    bool operator==(const Stamp&) const = default;
  };
  Stamp stamp() const { return Stamp{allocation_, writes_}; }

  uint8_t* row8(int y) { return Writable() + y * stride_; }
  const uint8_t* row8(int y) const { return Readable() + y * stride_; }
  uint32_t* row32(int y) { return reinterpret_cast<uint32_t*>(row8(y)); }
  const uint32_t* row32(int y) const { return reinterpret_cast<const uint32_t*>(row8(y)); }
  uint8_t* bytes() { return Writable(); }
  const uint8_t* bytes() const { return Readable(); }

  // The raw pixel value at x, y (index or 0x00RRGGBB); the caller checks bounds.
  uint32_t Get(int x, int y) const { return depth_ == 8 ? row8(y)[x] : row32(y)[x]; }
  void Set(int x, int y, uint32_t v) {
    if (depth_ == 8) row8(y)[x] = static_cast<uint8_t>(v); else row32(y)[x] = v;
  }

 private:
  uint8_t* Writable() {
    ++writes_;
    return const_cast<uint8_t*>(Readable());
  }
  const uint8_t* Readable() const {
    if (zeroPending_) ZeroPendingOutside(0, 0, 0, 0);
    return pixels_.get();
  }
  void ZeroPendingOutside(int left, int top, int right, int bottom) const;

  int width_ = 0;
  int height_ = 0;
  int depth_ = 8;
  ptrdiff_t stride_ = 0;
  PixelMemory pixels_;
  // The pixels are still to be zeroed: logically they are zero already, so
  // even a const read may do it.
  mutable bool zeroPending_ = false;
  uint64_t allocation_ = 0;
  uint64_t writes_ = 0;
};

}  // namespace w16
