// The frame and caption of top-level windows.
#pragma once

#include "w16/w16.h"

namespace w16::user {

// Draws the frame and caption, active or inactive; PaintNonClient (window.h)
// draws the look the window has now.
void PaintFrame(HWND hwnd, bool active);
// The system menu box at the left end of the caption (screen coordinates);
// empty when the window has none.
RECT SystemMenuBox(HWND hwnd);

}  // namespace w16::user
