// Reading desktop pictures from files.
#pragma once

#include <string>

#include "picture/picture.h"

namespace w16 {

// Reads a PNG, JPEG or BMP file. On failure returns false and sets *error to
// one line naming the file and the reason; *out is left empty.
bool LoadPicture(const std::string& path, RgbImage* out, std::string* error);

}  // namespace w16
