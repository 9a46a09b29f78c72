// Fitting a picture to the screen.
#pragma once

#include "picture/picture.h"

namespace w16 {

// An exact copy when the size already matches; otherwise the picture scaled,
// keeping its aspect, to cover the whole width x height, the overflow cropped
// evenly from both sides. A source without pixels gives black.
RgbImage ScaleToCover(const RgbImage& in, int width, int height);

}  // namespace w16
