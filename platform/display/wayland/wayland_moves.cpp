/*
 * Copies a block row by row within one buffer and gathers the rows that changed into rectangles.
 */
#include "display/wayland/wayland_moves.h"

#include <algorithm>
#include <cstring>

namespace w16::wayland {

void RepeatMove(uint32_t* pixels, ptrdiff_t stride, const DirtyRect& from, int toX, int toY,
                std::vector<DirtyRect>* changed) {
  changed->clear();
  int rows = from.bottom - from.top, width = from.right - from.left;
  if (rows <= 0 || width <= 0) return;
  size_t bytes = static_cast<size_t>(width) * 4;
  DirtyRect run{toX, 0, toX + width, 0};
  // Moving down starts at the bottom row, so that no source row is overwritten before it is read;
  // memmove covers overlap within a row.
  bool down = toY > from.top;
  for (int i = 0; i < rows; ++i) {
    int row = down ? rows - 1 - i : i;
    const uint32_t* source = pixels + static_cast<ptrdiff_t>(from.top + row) * stride + from.left;
    uint32_t* target = pixels + static_cast<ptrdiff_t>(toY + row) * stride + toX;
    if (std::memcmp(target, source, bytes) == 0) continue;
    std::memmove(target, source, bytes);
    int y = toY + row;
    // Rows come in rising or falling order, so a run can grow at either end.
    if (!run.empty() && (y == run.bottom || y + 1 == run.top)) {
      run.top = std::min(run.top, y);
      run.bottom = std::max(run.bottom, y + 1);
      continue;
    }
    if (!run.empty()) changed->push_back(run);
    run.top = y;
    run.bottom = y + 1;
  }
  if (!run.empty()) changed->push_back(run);
}

}  // namespace w16::wayland
