// The screen as the user sees it, as an RGB picture.
#pragma once

#include "core/screen.h"
#include "picture/picture.h"

namespace w16 {

// Depth 8 pixels are coloured through the system palette as it is now.
RgbImage CaptureScreen(const Screen& screen);

}  // namespace w16
