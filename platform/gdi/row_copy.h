// Copying one row of pixels between rows that do not overlap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace w16::gdi {

// Copies n bytes. Narrow rows (the smudge's are 150 bytes) are copied
// inline, since a library call's dispatch on every row costs about as much
// as the copy. Rows of 2 KB and more are not handed to memcpy either: it
// moves them with a string instruction that on some processors runs at a
// quarter of the speed between the rows of two whole-screen surfaces (a
// lift of the 1920x1080x24 screen into a bitmap took 3 ms instead of 0.7).
inline void CopyRow(uint8_t* __restrict dst, const uint8_t* __restrict src, size_t n) {
  typedef uint8_t Chunk __attribute__((vector_size(16)));
  constexpr size_t kChunk = sizeof(Chunk), kBlock = 4 * kChunk;
  if (n < kChunk || (n > 32 * kChunk && n < 2048)) {
    std::memcpy(dst, src, n);
    return;
  }
  // The first chunk goes unaligned; the rest are stored whole-chunk aligned,
  // so that no store straddles two cache lines; the last overlaps.
  std::memcpy(dst, src, kChunk);
  size_t i = kChunk - (reinterpret_cast<uintptr_t>(dst) & (kChunk - 1));
  // A block at a time, loaded whole before it is stored, so that a store does
  // not stall the next load when the rows lie about a whole number of pages
  // apart (one 16-byte chunk at a time made the shrinking effects' lay-downs
  // of 320-byte rows half as fast).
  for (; i + kBlock < n; i += kBlock) {
    Chunk a, b, c, d;
    std::memcpy(&a, src + i, kChunk);
    std::memcpy(&b, src + i + kChunk, kChunk);
    std::memcpy(&c, src + i + 2 * kChunk, kChunk);
    std::memcpy(&d, src + i + 3 * kChunk, kChunk);
    std::memcpy(dst + i, &a, kChunk);
    std::memcpy(dst + i + kChunk, &b, kChunk);
    std::memcpy(dst + i + 2 * kChunk, &c, kChunk);
    std::memcpy(dst + i + 3 * kChunk, &d, kChunk);
    asm("" : "+r"(i));  // keeps the compiler from making this loop a memcpy call
  }
  for (; i + kChunk < n; i += kChunk) {
    std::memcpy(dst + i, src + i, kChunk);
    asm("" : "+r"(i));
  }
  std::memcpy(dst + n - kChunk, src + n - kChunk, kChunk);
}

}  // namespace w16::gdi
