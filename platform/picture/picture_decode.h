// Decoding PNG, JPEG and BMP pictures held in memory, bounded by the screen
// they are for. A picture is shown scaled to cover the screen, so decoding
// more pixels than that would show only costs memory and time: a JPEG larger
// than the screen is decoded at a half, a quarter or an eighth of its size
// while that still covers it, and no picture is decoded to more than
// MaxPicturePixels. The decoders are libpng and libjpeg; BMP, for which no
// library fits, is read by a small reader of our own that checks every size
// against the bytes it has.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "picture/picture.h"

namespace w16 {

// The screen a picture is decoded for; 0 x 0 when it is not known.
struct PictureTarget {
  int width = 0, height = 0;
};

// At most 16 times the screen's pixels, but never fewer than 4096 x 4096
// (any screen's picture fits) nor more than 8192 x 8192 (64 million, 192 MB).
long long MaxPicturePixels(PictureTarget target);

// On failure returns false, leaves *out empty and sets *reason to a short
// phrase ("not a PNG, JPEG or BMP picture", "cannot decode JPEG: ...").
bool DecodePicture(const uint8_t* data, size_t size, PictureTarget target, RgbImage* out,
                   std::string* reason);

}  // namespace w16
