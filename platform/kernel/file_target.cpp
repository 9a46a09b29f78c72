#include "kernel/file_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace w16::kernel {

namespace {

// As the kernel allows when it resolves a path itself.
constexpr int kMaxLinks = 40;

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a regular file";
}

bool Refuse(const std::string& path, const std::string& reason, std::string* error) {
  if (error) *error = path + ": " + reason;
  return false;
}

bool ReadLink(const std::string& path, std::string* link) {
  std::string buffer(256, '\0');
  for (;;) {
    ssize_t got = readlink(path.c_str(), buffer.data(), buffer.size());
    if (got < 0) return false;
    if (static_cast<size_t>(got) < buffer.size()) {
      buffer.resize(static_cast<size_t>(got));
      *link = std::move(buffer);
      return true;
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool ResolveWriteTarget(const std::string& path, std::string* target, std::string* error) {
  if (path.empty()) return Refuse(path, "no file named", error);
  std::string current = path;
  for (int links = 0; links <= kMaxLinks; ++links) {
    struct stat info;
    if (lstat(current.c_str(), &info) != 0) {
      if (errno != ENOENT) return Refuse(path, std::strerror(errno), error);
      // A name not yet taken: the write creates it, in a folder that must be there.
      struct stat folder;
      std::string parent = FolderOf(current);
      if (stat(parent.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode))
        return Refuse(path, "no folder " + parent + " to write in", error);
      *target = current;
      return true;
    }
    if (S_ISREG(info.st_mode)) {
      *target = current;
      return true;
    }
    if (!S_ISLNK(info.st_mode))
      return Refuse(path, std::string("is ") + KindOf(info.st_mode) + ", not a file", error);
    std::string link;
    if (!ReadLink(current, &link)) return Refuse(path, std::strerror(errno), error);
    current = link[0] == '/' || current.find('/') == std::string::npos
                  ? link
                  : FolderOf(current) + "/" + link;
  }
  return Refuse(path, "too many symbolic links", error);
}

OpenResult OpenRegularForReading(const std::string& path, int* fd, std::string* error) {
  *fd = -1;
  // Looked at before it is opened, since opening a device can act on it; and
  // again once open, since the name may have been taken over in between.
  struct stat info;
  if (stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return OpenResult::kAbsent;
    Refuse(path, std::string("cannot open: ") + std::strerror(errno), error);
    return OpenResult::kRefused;
  }
  if (!S_ISREG(info.st_mode)) {
    Refuse(path, std::string("is ") + KindOf(info.st_mode) + ", not a file", error);
    return OpenResult::kRefused;
  }
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  int opened = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (opened < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return OpenResult::kAbsent;
    Refuse(path, std::string("cannot open: ") + std::strerror(errno), error);
    return OpenResult::kRefused;
  }
  if (fstat(opened, &info) != 0 || !S_ISREG(info.st_mode)) {
    Refuse(path, "is not a regular file", error);
    close(opened);
    return OpenResult::kRefused;
  }
  // Reads from a regular file never wait; blocking mode keeps the readers plain.
  fcntl(opened, F_SETFL, fcntl(opened, F_GETFL) & ~O_NONBLOCK);
  *fd = opened;
  return OpenResult::kOpened;
}

bool OpenLockFile(const std::string& path, int* fd, std::string* error) {
  *fd = -1;
  std::string target;
  if (!ResolveWriteTarget(path, &target, error)) return false;
  int opened =
      open(target.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0600);
  if (opened < 0) return Refuse(path, std::string("cannot open: ") + std::strerror(errno), error);
  struct stat info;
  if (fstat(opened, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(opened);
    return Refuse(path, "is not a regular file", error);
  }
  fcntl(opened, F_SETFL, fcntl(opened, F_GETFL) & ~O_NONBLOCK);
  *fd = opened;
  return true;
}

}  // namespace w16::kernel
