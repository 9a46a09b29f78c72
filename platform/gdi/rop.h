// Row kernels of the raster operations. Each takes whole rows of raw pixels;
// source and destination never overlap (callers stage overlapping sources).
// The loops work in fixed blocks so that the compiler turns them into vector
// code at -O2, whose cost model vectorises only loops it can replace whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "w16/gdi.h"

namespace w16::gdi {

constexpr size_t kBlock = 32;

struct And {
  template <typename T>
  T operator()(T d, T s) const {
    return d & s;
  }
};
struct Or {
  template <typename T>
  T operator()(T d, T s) const {
    return d | s;
  }
};
struct Xor {
  template <typename T>
  T operator()(T d, T s) const {
    return d ^ s;
  }
};

template <typename T, typename Op>
inline void CombineRow(T* __restrict dst, const T* __restrict src, size_t n, Op op) {
  size_t i = 0;
  for (; i + kBlock <= n; i += kBlock) {
    for (size_t k = 0; k < kBlock; ++k) dst[i + k] = op(dst[i + k], src[i + k]);
  }
  for (; i < n; ++i) dst[i] = op(dst[i], src[i]);
}

template <typename T>
inline void InvertInPlace(T* dst, size_t n, T mask) {
  size_t i = 0;
  for (; i + kBlock <= n; i += kBlock) {
    for (size_t k = 0; k < kBlock; ++k) dst[i + k] ^= mask;
  }
  for (; i < n; ++i) dst[i] ^= mask;
}

template <typename T>
inline void CopyInverted(T* __restrict dst, const T* __restrict src, size_t n, T mask) {
  size_t i = 0;
  for (; i + kBlock <= n; i += kBlock) {
    for (size_t k = 0; k < kBlock; ++k) dst[i + k] = src[i + k] ^ mask;
  }
  for (; i < n; ++i) dst[i] = src[i] ^ mask;
}

// True for the raster operations that read a source.
inline bool UsesSource(DWORD rop) {
  return rop == SRCCOPY || rop == NOTSRCCOPY || rop == SRCAND || rop == SRCPAINT ||
         rop == SRCINVERT;
}
// True for the ones drawn without a source.
inline bool IsPatternRop(DWORD rop) {
  return rop == BLACKNESS || rop == WHITENESS || rop == DSTINVERT || rop == PATCOPY;
}

// dst = rop(src, dst) over n pixels of the given depth; rop uses a source.
void ApplySourceRow(DWORD rop, uint8_t* __restrict dst, const uint8_t* __restrict src, size_t n,
                    int depth);

}  // namespace w16::gdi
