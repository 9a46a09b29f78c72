// Memory for a surface's pixels. Savers make a bitmap the size of a strip or
// of the whole screen on every tick and free it again: large blocks are kept
// for the next such bitmap instead of going back to the kernel, which would
// hand them out again as fresh pages to fault in and clear. A block of 2 MB
// or more comes in 2 MB pages where the kernel gives them, so that a screen
// touched all over by scattered pixels spans a few TLB entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace w16 {

struct FreePixels {
  size_t capacity = 0;  // nonzero: a pooled block of this many bytes
  void operator()(uint8_t* p) const;
};
using PixelMemory = std::unique_ptr<uint8_t[], FreePixels>;

// Uninitialised; null when the memory cannot be had.
PixelMemory AllocatePixels(size_t bytes);

// The blocks kept for reuse: at most kPooledBlocks, and none above
// kPooledBytes in all.
constexpr size_t kPooledBlocks = 4;
constexpr size_t kPooledBytes = size_t{64} << 20;
size_t PooledPixelBytes();

}  // namespace w16
