// Putting a desktop picture on the screen.
#pragma once

#include "display/picture.h"
#include "display/screen.h"

namespace w16 {

// Draws a picture of the screen's size (a smaller or larger one is clipped to
// the top-left). Depth 8: the free system palette slots 10-245 get colours
// chosen for the picture, the static slots stay, and the picture is dithered
// onto all 256 slots.
void ShowPictureOnScreen(const RgbImage& picture, Screen& screen);

}  // namespace w16
