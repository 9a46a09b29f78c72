// Reading desktop pictures from files.
#pragma once

#include <string>

#include "picture/picture.h"
#include "picture/picture_decode.h"

namespace w16 {

// Reads a PNG, JPEG or BMP file for a screen of target's size (a large JPEG
// comes out reduced, but still covering it; see picture/picture_decode.h).
// Only a regular file is read. On failure returns false and sets *error to
// one line naming the file and the reason; *out is left empty.
bool LoadPicture(const std::string& path, PictureTarget target, RgbImage* out, std::string* error);
// The same at full size, for a screen not known.
bool LoadPicture(const std::string& path, RgbImage* out, std::string* error);

}  // namespace w16
