#include "picture/snapshot_png.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "kernel/replacement_file.h"
#include "picture/output_path.h"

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
  std::string target;
  mode_t mode = 0;
  if (!ResolveOutputPath(path, &target, &mode, error)) return false;
  kernel::ReplacementFile replacement;
  if (!replacement.Begin(target, mode, error)) return false;
  // The stream has a descriptor of its own, so closing it leaves the
  // replacement open to be put in place.
  int fd = dup(replacement.fd());
  FILE* file = fd < 0 ? nullptr : fdopen(fd, "wb");
  if (!file) {
    std::string reason = ErrnoText();
    if (fd >= 0) close(fd);
    return Fail(path, "cannot create: " + reason, error);
  }

  // The simplified libpng interface reports errors through the image record
  // instead of jumping out of our frames.
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = png_uint_32(image.width);
  png.height = png_uint_32(image.height);
  png.format = PNG_FORMAT_RGB;
  errno = 0;
  bool ok =
      png_image_write_to_stdio(&png, file, 0, image.rgb.data(), image.width * 3, nullptr) != 0;
  std::string reason;
  if (!ok)
    reason = std::ferror(file) ? "cannot write: " + ErrnoText()
                               : std::string("cannot encode: ") + png.message;
  png_image_free(&png);
  if (ok && std::fflush(file) != 0) {
    ok = false;
    reason = "cannot write: " + ErrnoText();
  }
  if (std::fclose(file) != 0 && ok) {
    ok = false;
    reason = "cannot write: " + ErrnoText();
  }
  if (!ok) return Fail(path, reason, error);
  return replacement.Commit(error);
}

}  // namespace w16
