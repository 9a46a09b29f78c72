// Copying one row of pixels between rows that do not overlap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace w16::gdi {

// Copies n bytes in 16-byte chunks. Narrow rows (the smudge's are 150
// bytes) are copied inline, since a library call's dispatch on every row
// costs about as much as the copy. Long rows are not handed to memcpy
// either: above about 2 KB it switches to a string-move instruction that on
// some processors runs at a quarter of the speed when source and destination
// lie a whole number of pages apart, as rows of two page-aligned surfaces of
// one width do (a whole-screen lift into a bitmap took 3 ms instead of 0.7).
inline void CopyRow(uint8_t* __restrict dst, const uint8_t* __restrict src, size_t n) {
  constexpr size_t kChunk = 16;
  if (n < kChunk) {
    std::memcpy(dst, src, n);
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
