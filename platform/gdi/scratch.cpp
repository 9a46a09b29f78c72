/*
 * Keeps one lasting buffer per Scratch use and copies surface rectangles into the Stage one, so a
 * later StageSource call overwrites an earlier view's pixels.
 */
#include "gdi/scratch.h"

#include <array>
#include <cstring>

namespace w16::gdi {

ScratchBuffer& ScratchFor(Scratch use) {
  static std::array<ScratchBuffer, static_cast<size_t>(Scratch::Count)> buffers;
  return buffers[static_cast<size_t>(use)];
}

bool StageSource(const Surface& s, const DirtyRect& r, SourceView* view) {
  int bpp = s.bytesPerPixel();
  size_t rowBytes = static_cast<size_t>(r.right - r.left) * bpp;
  uint8_t* stage = ScratchFor(Scratch::Stage).Get(rowBytes * (r.bottom - r.top));
  if (!stage) return false;
  for (int y = r.top; y < r.bottom; ++y) {
    // Offsets are in bytes at either depth, hence left times bpp; staged rows are packed without
    // padding.
    std::memcpy(stage + (y - r.top) * rowBytes, s.row8(y) + static_cast<ptrdiff_t>(r.left) * bpp,
                rowBytes);
  }
  *view = SourceView{stage, static_cast<ptrdiff_t>(rowBytes), bpp, r.left, r.top};
  return true;
}

}  // namespace w16::gdi
