#include "picture/snapshot_png.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace w16 {
namespace {

bool Fail(const std::string& path, const std::string& reason, std::string* error) {
  if (error) *error = path + ": " + reason;
  return false;
}

std::string ErrnoText() { return std::strerror(errno); }

}  // namespace

bool WritePng(const std::string& path, const RgbImage& image, std::string* error) {
  if (image.empty() || image.rgb.size() < size_t(image.width) * image.height * 3) {
    return Fail(path, "no picture to write", error);
  }
  std::string temp = path + ".XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) return Fail(path, "cannot create: " + ErrnoText(), error);
  fchmod(fd, 0644);  // mkstemp makes the file private; a snapshot is for sharing
  FILE* file = fdopen(fd, "wb");
  if (!file) {
    std::string reason = ErrnoText();
    close(fd);
    unlink(temp.c_str());
    return Fail(path, "cannot create: " + reason, error);
  }

  // The simplified libpng interface reports errors through the image record
  // instead of jumping out of our frames.
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = png_uint_32(image.width);
  png.height = png_uint_32(image.height);
  png.format = PNG_FORMAT_RGB;
  bool ok = png_image_write_to_stdio(&png, file, 0, image.rgb.data(), image.width * 3, nullptr) != 0;
  std::string reason = ok ? "" : std::string("cannot encode: ") + png.message;
  png_image_free(&png);
  if (ok && std::fflush(file) != 0) {
    ok = false;
    reason = "cannot write: " + ErrnoText();
  }
  if (std::fclose(file) != 0 && ok) {
    ok = false;
    reason = "cannot write: " + ErrnoText();
  }
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    reason = "cannot rename into place: " + ErrnoText();
  }
  if (!ok) {
    unlink(temp.c_str());
    return Fail(path, reason, error);
  }
  return true;
}

}  // namespace w16
