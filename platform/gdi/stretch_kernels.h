// Row kernels of the stretch copies: combining source rows, halving a row
// (the 2:1 shrink) and the general resampling by a column table. Combine is
// And (BLACKONWHITE) or Or (WHITEONBLACK).
#pragma once

#include <cstddef>
#include <cstdint>

#include "gdi/rop.h"

namespace w16::gdi {

// out[i] = a[i] . b[i]: two source rows of one width into one.
template <typename T, typename Combine>
inline void CombineTwoRows(T* __restrict out, const T* __restrict a, const T* __restrict b,
                           size_t n, Combine op) {
  size_t i = 0;
  for (; i + kBlock <= n; i += kBlock) {
    for (size_t k = 0; k < kBlock; ++k) out[i + k] = op(a[i + k], b[i + k]);
  }
  for (; i < n; ++i) out[i] = op(a[i], b[i]);
}

// out[i] = a[2i] . a[2i+1] . b[2i] . b[2i+1]: two source rows into one.
template <typename T, typename Combine>
inline void HalveTwoRows(T* __restrict out, const T* __restrict a, const T* __restrict b, size_t n,
                         Combine op) {
  size_t i = 0;
  for (; i + kBlock <= n; i += kBlock) {
    for (size_t k = 0; k < kBlock; ++k) {
      size_t j = 2 * (i + k);
      out[i + k] = op(op(a[j], a[j + 1]), op(b[j], b[j + 1]));
    }
  }
  for (; i < n; ++i) out[i] = op(op(a[2 * i], a[2 * i + 1]), op(b[2 * i], b[2 * i + 1]));
}

// out[i] = a[2i] . a[2i+1].
template <typename T, typename Combine>
inline void HalveRow(T* __restrict out, const T* __restrict a, size_t n, Combine op) {
  size_t i = 0;
  for (; i + kBlock <= n; i += kBlock) {
    for (size_t k = 0; k < kBlock; ++k) out[i + k] = op(a[2 * (i + k)], a[2 * (i + k) + 1]);
  }
  for (; i < n; ++i) out[i] = op(a[2 * i], a[2 * i + 1]);
}

// Destination pixel i takes source pixels start[i] .. start[i] + count[i] - 1,
// where the line begins at source pixel base; keepFirst drops all but the
// first (COLORONCOLOR).
template <typename T, typename Combine>
inline void ResampleRow(T* __restrict out, const T* __restrict line, int32_t base,
                        const int32_t* start, const int32_t* count, size_t n, bool keepFirst,
                        Combine op) {
  for (size_t i = 0; i < n; ++i) {
    const T* p = line + (start[i] - base);
    T v = p[0];
    if (!keepFirst) {
      for (int32_t k = 1; k < count[i]; ++k) v = op(v, p[k]);
    }
    out[i] = v;
  }
}

}  // namespace w16::gdi
