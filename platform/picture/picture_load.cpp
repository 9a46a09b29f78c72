#include "picture/picture_load.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#include "stb_image.h"

namespace w16 {
namespace {

// Larger pictures than any screen would cost gigabytes to decode; a file that
// claims such a size is refused before its pixels are read.
constexpr long long kMaxPixels = 16384LL * 16384LL;

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
struct StbiFree {
  void operator()(stbi_uc* p) const { stbi_image_free(p); }
};

bool Fail(const std::string& path, const std::string& reason, RgbImage* out, std::string* error) {
  *out = RgbImage{};
  if (error) *error = path + ": " + reason;
  return false;
}

}  // namespace

bool LoadPicture(const std::string& path, RgbImage* out, std::string* error) {
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return Fail(path, std::string("cannot open: ") + std::strerror(errno), out, error);

  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_file(file.get(), &width, &height, &channels)) {
    return Fail(path, std::string("not a PNG, JPEG or BMP picture (") + stbi_failure_reason() + ")",
                out, error);
  }
  if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > kMaxPixels) {
    return Fail(path, "picture too large (" + std::to_string(width) + "x" + std::to_string(height) + ")",
                out, error);
  }
  std::unique_ptr<stbi_uc, StbiFree> pixels(stbi_load_from_file(file.get(), &width, &height, &channels, 3));
  if (!pixels) {
    return Fail(path, std::string("cannot decode picture (") + stbi_failure_reason() + ")", out, error);
  }
  out->width = width;
  out->height = height;
  out->rgb.assign(pixels.get(), pixels.get() + size_t(width) * height * 3);
  return true;
}

}  // namespace w16
