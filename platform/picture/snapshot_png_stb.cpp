// PNG files in the WebAssembly build, which has no libpng: stb's writer,
// which needs no other library. The page reads the file back from the
// program's file system for the snapshot it shows.
#include "picture/snapshot_png.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include "stb_image_write.h"

namespace w16 {

namespace {

void Append(void* context, void* data, int size) {
  auto* bytes = static_cast<std::string*>(context);
  bytes->append(static_cast<const char*>(data), size);
}

}  // namespace

bool WritePng(const std::string& path, const RgbImage& image, std::string* error) {
  auto fail = [&](const std::string& reason) {
    if (error) *error = path + ": " + reason;
    return false;
  };
  if (image.empty() || image.rgb.size() < size_t(image.width) * image.height * 3)
    return fail("no picture to write");
  std::string bytes;
  if (!stbi_write_png_to_func(Append, &bytes, image.width, image.height, 3, image.rgb.data(),
                              image.width * 3))
    return fail("cannot encode");
  // Written beside its name and renamed, so the file is whole or absent.
  std::string temp = path + ".part";
  FILE* file = std::fopen(temp.c_str(), "wb");
  if (!file) return fail(std::string("cannot create: ") + std::strerror(errno));
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  ok = std::fclose(file) == 0 && ok;
  if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return fail(std::string("cannot write: ") + std::strerror(errno));
  }
  return true;
}

}  // namespace w16
