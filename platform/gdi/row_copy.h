// Copying one row of pixels between rows that do not overlap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace w16::gdi {

// Copies n bytes. Narrow rows (the smudge's are 150 bytes) are copied
// inline in 16-byte chunks, since a library call's dispatch on every row
// costs about as much as the copy. Long rows go to memcpy in pieces of 1 KB:
// given 2 KB or more at once it switches to a string-move instruction that on
// some processors runs at a quarter of the speed between the rows of two
// whole-screen surfaces (a lift of the 1920x1080x24 screen into a bitmap
// took 3 ms instead of 0.7).
inline void CopyRow(uint8_t* __restrict dst, const uint8_t* __restrict src, size_t n) {
  constexpr size_t kChunk = 16;
  constexpr size_t kPiece = 1024;
  if (n < kChunk || n > 32 * kChunk) {
    size_t i = 0;
    for (; n - i > kPiece; i += kPiece) std::memcpy(dst + i, src + i, kPiece);
    std::memcpy(dst + i, src + i, n - i);
    return;
  }
  // The first chunk goes unaligned; the rest are stored whole-chunk aligned,
  // so that no store straddles two cache lines; the last overlaps.
  std::memcpy(dst, src, kChunk);
  size_t i = kChunk - (reinterpret_cast<uintptr_t>(dst) & (kChunk - 1));
  for (; i + kChunk < n; i += kChunk) {
    std::memcpy(dst + i, src + i, kChunk);
    asm("" : "+r"(i));  // keeps the compiler from making this loop a memcpy call
  }
  std::memcpy(dst + n - kChunk, src + n - kChunk, kChunk);
}

}  // namespace w16::gdi
