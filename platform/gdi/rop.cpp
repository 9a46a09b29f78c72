#include "gdi/rop.h"

namespace w16::gdi {

void ApplySourceRow(DWORD rop, uint8_t* __restrict dst, const uint8_t* __restrict src, size_t n,
                    int depth) {
  // AND, OR and XOR act on each byte alike, so they run over bytes at either
  // depth; inverting must leave the unused top byte of a 24-bit pixel alone.
  size_t bytes = depth == 8 ? n : n * 4;
  switch (rop) {
    case SRCCOPY:
      std::memcpy(dst, src, bytes);
      break;
    case NOTSRCCOPY:
      if (depth == 8) {
        CopyInverted<uint8_t>(dst, src, n, 0xFF);
      } else {
        CopyInverted<uint32_t>(reinterpret_cast<uint32_t*>(dst),
                               reinterpret_cast<const uint32_t*>(src), n, 0xFFFFFFu);
      }
      break;
    case SRCAND:
      CombineRow(dst, src, bytes, And{});
      break;
    case SRCPAINT:
      CombineRow(dst, src, bytes, Or{});
      break;
    case SRCINVERT:
      CombineRow(dst, src, bytes, Xor{});
      break;
    default:
      break;
  }
}

}  // namespace w16::gdi
