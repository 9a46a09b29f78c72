// Copying one row of pixels between rows that do not overlap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace w16::gdi {

// Copies n bytes, 64 at a time: four 16-byte loads, then their four stores.
// Not memcpy: narrow rows (the smudge's are 150 bytes) pay as much for a
// library call's dispatch as for the copy, and long rows of 2 KB or more it
// moves with a string instruction that on some processors runs at a quarter
// of the speed between the rows of two whole-screen surfaces (a lift of the
// 1920x1080x24 screen into a bitmap took 3 ms instead of 0.7). Loading a
// block before storing it also keeps a store from stalling the next load
// when source and destination lie a whole number of pages apart.
inline void CopyRow(uint8_t* __restrict dst, const uint8_t* __restrict src, size_t n) {
  typedef uint8_t Chunk __attribute__((vector_size(16)));
  constexpr size_t kChunk = sizeof(Chunk);
  if (n < kChunk) {
    std::memcpy(dst, src, n);
    return;
  }
  if (n < 4 * kChunk) {  // whole chunks, the last one overlapping the end
    for (size_t i = 0; i + kChunk < n; i += kChunk) std::memcpy(dst + i, src + i, kChunk);
    std::memcpy(dst + n - kChunk, src + n - kChunk, kChunk);
    return;
  }
  // Blocks from the start, the last one overlapping the end.
  size_t i = 0;
  for (;; i += 4 * kChunk) {
    if (i + 4 * kChunk > n) i = n - 4 * kChunk;
    Chunk a, b, c, d;
    std::memcpy(&a, src + i, kChunk);
    std::memcpy(&b, src + i + kChunk, kChunk);
    std::memcpy(&c, src + i + 2 * kChunk, kChunk);
    std::memcpy(&d, src + i + 3 * kChunk, kChunk);
    std::memcpy(dst + i, &a, kChunk);
    std::memcpy(dst + i + kChunk, &b, kChunk);
    std::memcpy(dst + i + 2 * kChunk, &c, kChunk);
    std::memcpy(dst + i + 3 * kChunk, &d, kChunk);
    if (i + 4 * kChunk == n) break;
    asm("" : "+r"(i));  // keeps the compiler from making this loop a memcpy call
  }
}

}  // namespace w16::gdi
