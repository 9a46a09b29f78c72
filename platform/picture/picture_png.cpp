// PNG through libpng's simplified interface, which reports errors in the
// image record instead of jumping out of our frames.
#include <png.h>

#include "picture/picture_decoders.h"

namespace w16 {

bool DecodePng(const uint8_t* data, size_t size, long long maxPixels, RgbImage* out,
               std::string* reason) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, data, size)) {
    *reason = std::string("cannot decode PNG: ") + png.message;
    return false;
  }
  long long pixels = static_cast<long long>(png.width) * png.height;
  if (png.width == 0 || png.height == 0 || pixels > maxPixels) {
    *reason = TooLarge(png.width, png.height, maxPixels);
    png_image_free(&png);
    return false;
  }
  png.format = PNG_FORMAT_RGB;  // transparent parts are laid on black
  out->width = static_cast<int>(png.width);
  out->height = static_cast<int>(png.height);
  out->rgb.resize(static_cast<size_t>(pixels) * 3);
  if (!png_image_finish_read(&png, nullptr, out->rgb.data(), 0, nullptr)) {
    *reason = std::string("cannot decode PNG: ") + png.message;
    png_image_free(&png);
    return false;
  }
  png_image_free(&png);
  return true;
}

}  // namespace w16
