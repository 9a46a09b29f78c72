// Working memory for the copies, kept between calls so that no copy
// allocates once the buffers have grown to the sizes in use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "core/screen.h"
#include "core/surface.h"

namespace w16::gdi {

class ScratchBuffer {
 public:
  // Null when the memory cannot be had; the contents are not kept.
  uint8_t* Get(size_t bytes) {
    if (bytes > size_) {
      data_.reset(new (std::nothrow) uint8_t[bytes]);
      size_ = data_ ? bytes : 0;
    }
    return data_.get();
  }
  template <typename T>
  T* As(size_t count) {
    return reinterpret_cast<T*>(Get(count * sizeof(T)));
  }

 private:
  std::unique_ptr<uint8_t[]> data_;
  size_t size_ = 0;
};

enum class Scratch { Stage, Row, Accumulate, Columns, Rows, Count };
ScratchBuffer& ScratchFor(Scratch use);

// A rectangle of source pixels: bounds in the coordinates of the surface the
// pixels came from, base at (bounds.left, bounds.top).
struct SourceView {
  const uint8_t* base = nullptr;
  ptrdiff_t stride = 0;
  int bpp = 1;
  int left = 0;
  int top = 0;
  const uint8_t* at(int x, int y) const { return base + (y - top) * stride + (x - left) * bpp; }
};

// Copies a rectangle of the surface into staging memory and points the view at
// it, for copies whose source and destination overlap; false without memory.
bool StageSource(const Surface& s, const DirtyRect& r, SourceView* view);

}  // namespace w16::gdi
