// Follows a change of the display's size: the screen takes the new size,
// keeping what fits, and every window that covered the whole screen grows
// or shrinks with it and is repainted.
#pragma once

namespace w16 {

void ResizeScreen(int width, int height);

}  // namespace w16
