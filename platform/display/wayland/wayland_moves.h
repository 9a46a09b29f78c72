// A block copy of the screen repeated in a buffer that shows it. Its pixels
// are there already, converted, so the copy is a move of rows. A row that
// already holds what it would take (a move over a plain colour) is left
// alone and not reported, so that the compositor is not told of it and does
// not compose it again for nothing; the comparing costs little where rows
// differ, which shows in their first pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/rect.h"

namespace w16::wayland {

// Moves the pixels of `from` to (toX, toY) in pixels (stride pixels a row),
// both inside it, as one copy (overlapping rows read before they are
// written). *changed gets the target rows that changed, in runs.
void RepeatMove(uint32_t* pixels, ptrdiff_t stride, const DirtyRect& from, int toX, int toY,
                std::vector<DirtyRect>* changed);

}  // namespace w16::wayland
