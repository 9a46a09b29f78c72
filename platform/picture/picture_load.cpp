/*
 * Reads a whole file into memory and passes the bytes to DecodePicture, which tells the format
 * from them. Opening, reading and decoding can each fail with a reason of their own, and the
 * descriptor is closed before decoding starts.
 */
#include "picture/picture_load.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "kernel/file_target.h"
#include "picture/picture_decode.h"

namespace w16 {
namespace {

// Larger than any picture within the pixel limit needs to be.
constexpr off_t kMaxFileBytes = 256 << 20;

// Empties the picture and returns false, so a caller can return its result directly; error may be
// null.
bool Fail(const std::string& path, const std::string& reason, RgbImage* out, std::string* error) {
  *out = RgbImage{};
  if (error) *error = path + ": " + reason;
  return false;
}

}  // namespace

bool LoadPicture(const std::string& path, PictureTarget target, RgbImage* out, std::string* error) {
  int fd = -1;
  std::string reason;
  switch (kernel::OpenRegularForReading(path, &fd, &reason)) {
    case kernel::OpenResult::kAbsent:
      return Fail(path, "cannot open: No such file", out, error);
    // The reason from opening is passed on as it stands, without the path that Fail would put
    // before it.
    case kernel::OpenResult::kRefused:
      *out = RgbImage{};
      if (error) *error = reason;
      return false;
    case kernel::OpenResult::kOpened:
      break;
  }
  struct stat info;
  std::vector<uint8_t> bytes;
  bool read = fstat(fd, &info) == 0 && info.st_size <= kMaxFileBytes;
  if (read) {
    bytes.resize(static_cast<size_t>(info.st_size));
    size_t got = 0;
    // A read may return less than was asked for, so it is repeated until the buffer is full. An
    // interrupted call is tried again; reaching the end before the size fstat gave counts as a
    // failure.
    while (got < bytes.size()) {
      ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    read = got == bytes.size();
    reason = read ? "" : std::string("cannot read: ") + std::strerror(errno);
  } else {
    reason = "file too large for a picture";
  }
  close(fd);
  if (!read) return Fail(path, reason, out, error);
  if (!DecodePicture(bytes.data(), bytes.size(), target, out, &reason))
    return Fail(path, reason, out, error);
  return true;
}

bool LoadPicture(const std::string& path, RgbImage* out, std::string* error) {
  return LoadPicture(path, PictureTarget{}, out, error);
}

}  // namespace w16
