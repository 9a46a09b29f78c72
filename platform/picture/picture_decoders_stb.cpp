// The web page's PNG and JPEG decoders. The page's build has neither libpng
// nor libjpeg, so stb_image decodes there, inside the page's sandbox, under
// the same size limit as the native decoders.
#include <memory>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#define STBI_NO_STDIO
#include "stb_image.h"

#include "picture/picture_decoders.h"

namespace w16 {
namespace {

struct StbiFree {
  void operator()(stbi_uc* p) const { stbi_image_free(p); }
};

bool Decode(const uint8_t* data, size_t size, long long maxPixels, RgbImage* out,
            std::string* reason) {
  int width = 0, height = 0, channels = 0;
  int length = size > 0x7fffffff ? 0x7fffffff : static_cast<int>(size);
  if (!stbi_info_from_memory(data, length, &width, &height, &channels)) {
    *reason = std::string("cannot decode picture (") + stbi_failure_reason() + ")";
    return false;
  }
  if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > maxPixels) {
    *reason = TooLarge(width, height, maxPixels);
    return false;
  }
  std::unique_ptr<stbi_uc, StbiFree> pixels(
      stbi_load_from_memory(data, length, &width, &height, &channels, 3));
  if (!pixels) {
    *reason = std::string("cannot decode picture (") + stbi_failure_reason() + ")";
    return false;
  }
  out->width = width;
  out->height = height;
  out->rgb.assign(pixels.get(), pixels.get() + size_t(width) * height * 3);
  return true;
}

}  // namespace

bool DecodePng(const uint8_t* data, size_t size, long long maxPixels, RgbImage* out,
               std::string* reason) {
  return Decode(data, size, maxPixels, out, reason);
}

bool DecodeJpeg(const uint8_t* data, size_t size, PictureTarget, long long maxPixels, RgbImage* out,
                std::string* reason) {
  return Decode(data, size, maxPixels, out, reason);
}

}  // namespace w16
