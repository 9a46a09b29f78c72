// Writing pictures as PNG files.
#pragma once

#include <string>

#include "picture/picture.h"

namespace w16 {

// Writes an 8-bit RGB PNG. The file appears complete or not at all
// (kernel/replacement_file.h), and only where a regular file or nothing was
// (picture/output_path.h). On failure returns false and sets *error to one
// line naming the file and the reason.
bool WritePng(const std::string& path, const RgbImage& image, std::string* error);

}  // namespace w16
