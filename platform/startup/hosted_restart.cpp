#include "startup/hosted_restart.h"

#include <png.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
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

std::vector<std::string> CarriedSettings(std::optional<uint32_t> runMs,
                                         std::optional<int32_t> epoch, uint32_t nowMs) {
  std::vector<std::string> carried;
  // At least a millisecond: a limit already reached ends the new run at once.
  // W16_RUN takes at most nine digits: a limit of 11 days or more is given
  // in seconds (the part of a second lost is nothing beside it).
  if (runMs) {
    uint32_t left = *runMs > nowMs ? *runMs - nowMs : 1;
    carried.push_back("W16_RUN=" + (left < 1'000'000'000 ? std::to_string(left) + "ms"
                                                         : std::to_string(left / 1000) + "s"));
  }
  // time() is 32 bits: it stops at its last second rather than wrap.
  if (epoch) {
    int64_t at = std::min<int64_t>(int64_t{*epoch} + nowMs / 1000, INT32_MAX);
    carried.push_back("W16_EPOCH=" + std::to_string(at));
  }
  return carried;
}

std::vector<std::string> RestartEnvironment(const std::vector<std::string>& environment,
                                            const std::string& picturePath,
                                            const std::vector<std::string>& carried) {
  std::vector<std::string> replaced = carried;
  if (!picturePath.empty()) replaced.push_back("W16_PICTURE=" + picturePath);
  auto isReplaced = [&replaced](const std::string& entry) {
    for (const std::string& r : replaced) {
      if (entry.compare(0, r.find('=') + 1, r, 0, r.find('=') + 1) == 0) return true;
    }
    return false;
  };
  std::vector<std::string> out;
  for (const std::string& entry : environment) {
    if (!isReplaced(entry)) out.push_back(entry);
  }
  out.insert(out.end(), replaced.begin(), replaced.end());
  return out;
}

void RestartProgram(char** argv, const RgbImage* picture, const std::vector<std::string>& carried,
                    std::string* error) {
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
    picturePath = "/proc/self/fd/" + std::to_string(fd);
  }
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) environment.emplace_back(*e);
  environment = RestartEnvironment(environment, picturePath, carried);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  execve("/proc/self/exe", argv, envp.data());
  *error = std::string("cannot start again: ") + std::strerror(errno);
}

}  // namespace w16
