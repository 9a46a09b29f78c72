/*
 * Replaces the running process with a new run of the same executable, handing a picture over in an
 * anonymous memory file when one is given. The picture is written as a PNG, named by its
 * descriptor in W16_PICTURE, and stays readable because execve keeps the descriptor open.
 */
#include "startup/hosted_restart.h"

#include <png.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace w16 {

namespace {

// The picture as a PNG into the descriptor, quickly rather than small.
bool WritePicture(int fd, const RgbImage& picture, std::string* error) {
  // fclose closes the descriptor it was given, so the stream gets a duplicate and fd stays open
  // for the new run.
  int own = dup(fd);
  FILE* file = own < 0 ? nullptr : fdopen(own, "wb");
  if (!file) {
    if (own >= 0) close(own);
    *error = std::string("cannot keep the picture: ") + std::strerror(errno);
    return false;
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = png_uint_32(picture.width);
  png.height = png_uint_32(picture.height);
  png.format = PNG_FORMAT_RGB;
  png.flags = PNG_IMAGE_FLAG_FAST;
  bool ok =
      png_image_write_to_stdio(&png, file, 0, picture.rgb.data(), picture.width * 3, nullptr) != 0;
  if (!ok) *error = std::string("cannot keep the picture: ") + png.message;
  png_image_free(&png);
  // Closing flushes what is still buffered, so a write error may show only here. An earlier libpng
  // message is kept.
  if (std::fclose(file) != 0 && ok) {
    ok = false;
    *error = std::string("cannot keep the picture: ") + std::strerror(errno);
  }
  return ok;
}

}  // namespace

std::vector<std::string> RestartEnvironment(const std::vector<std::string>& environment,
                                            const std::string& picturePath) {
  std::vector<std::string> out;
  for (const std::string& entry : environment) {
    // The old entry is dropped, or the new run could find it before the one added below.
    if (!picturePath.empty() && entry.rfind("W16_PICTURE=", 0) == 0) continue;
    out.push_back(entry);
  }
  if (!picturePath.empty()) out.push_back("W16_PICTURE=" + picturePath);
  return out;
}

void RestartProgram(char** argv, const RgbImage* picture, std::string* error) {
  std::string picturePath;
  if (picture) {
    // Without MFD_CLOEXEC: the new run inherits it, and it goes with the
    // process, leaving no file behind.
    int fd = memfd_create("w16-picture", 0);
    if (fd < 0) {
      *error = std::string("cannot keep the picture: ") + std::strerror(errno);
      return;
    }
    if (!WritePicture(fd, *picture, error)) {
      close(fd);
      return;
    }
    // Opening this name starts reading at offset 0, though the writing moved fd's own offset.
    picturePath = "/proc/self/fd/" + std::to_string(fd);
  }
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) environment.emplace_back(*e);
  environment = RestartEnvironment(environment, picturePath);
  std::vector<char*> envp;
  // These pointers lead into the strings of environment, which must stay unchanged until execve.
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  execve("/proc/self/exe", argv, envp.data());
  *error = std::string("cannot start again: ") + std::strerror(errno);
}

}  // namespace w16
