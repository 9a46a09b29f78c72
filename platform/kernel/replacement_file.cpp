#include "kernel/replacement_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "kernel/file_target.h"

namespace w16::kernel {

namespace {

bool namedOnly = false;

bool Fail(const std::string& path, const std::string& what, std::string* error) {
  if (error) *error = path + ": " + what + ": " + std::strerror(errno);
  return false;
}

// A file system without modes (FAT) refuses to set one on a file we have
// just made ourselves; the file keeps what the file system gives every file
// (its mount options say), and the rest of the write goes on.
bool NoModesHere(int err) { return err == ENOSYS || err == EPERM || err == EOPNOTSUPP; }

std::string BaseOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A temporary nobody holds the lock on was left by a writer that died.
void RemoveStaleTemporaries(const std::string& target) {
  std::string folder = FolderOf(target);
  std::string prefix = "." + BaseOf(target) + ".w16-";
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    std::string path = folder + "/" + name;
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) continue;
    struct stat info;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid() &&
        flock(fd, LOCK_EX | LOCK_NB) == 0)
      unlink(path.c_str());
    close(fd);
  }
  closedir(dir);
}

std::string RandomSuffix() {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::mt19937 random{std::random_device{}()};
  std::string suffix(6, 'X');
  for (char& c : suffix) c = kLetters[random() % (sizeof kLetters - 1)];
  return suffix;
}

// Gives the unnamed file open at fd the name path.
bool LinkUnnamed(int fd, const std::string& path) {
  std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  // Without /proc; this one needs a privilege, so it comes second.
  int saved = errno;
  if (linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) return true;
  errno = saved;
  return false;
}

}  // namespace

std::string TemporaryPrefix(const std::string& target) {
  return FolderOf(target) + "/." + BaseOf(target) + ".w16-";
}

void ReplacementFile::UseNamedTemporaries(bool named) { namedOnly = named; }

bool ReplacementFile::Begin(const std::string& target, mode_t mode, std::string* error) {
  Discard();
  RemoveStaleTemporaries(target);
  target_ = target;
  mode_ = mode;
  if (!namedOnly) fd_ = open(FolderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    temporary_ = TemporaryPrefix(target) + "XXXXXX";
    fd_ = mkostemp(temporary_.data(), O_CLOEXEC);  // mode 0600
    if (fd_ < 0) {
      temporary_.clear();
      return Fail(target, "cannot create", error);
    }
  }
  flock(fd_, LOCK_EX);  // ours alone: no other process has it open
  return true;
}

bool ReplacementFile::Write(const void* data, size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t put = write(fd_, bytes, size);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return false;
    bytes += put;
    size -= static_cast<size_t>(put);
  }
  return true;
}

bool ReplacementFile::Commit(std::string* error) {
  if (fd_ < 0) {
    errno = EBADF;
    return Fail(target_, "cannot write", error);
  }
  if ((fchmod(fd_, mode_) != 0 && !NoModesHere(errno)) || fsync(fd_) != 0) {
    bool failed = Fail(target_, "cannot write", error);
    Discard();
    return failed;
  }
  if (temporary_.empty()) {
    // Named only for the moment before it is renamed over the target.
    for (int attempt = 0; attempt < 100 && temporary_.empty(); ++attempt) {
      std::string name = TemporaryPrefix(target_) + RandomSuffix();
      if (LinkUnnamed(fd_, name))
        temporary_ = name;
      else if (errno != EEXIST)
        break;
    }
    if (temporary_.empty()) {
      bool failed = Fail(target_, "cannot create", error);
      Discard();
      return failed;
    }
  }
  // The target was a regular file or nothing when the write began; what has
  // taken its name since (a FIFO, a link) is not replaced.
  struct stat now;
  if (lstat(target_.c_str(), &now) == 0 && !S_ISREG(now.st_mode)) {
    if (error) *error = target_ + ": is no longer a regular file; not replaced";
    Discard();
    return false;
  }
  if (rename(temporary_.c_str(), target_.c_str()) != 0) {
    bool failed = Fail(target_, "cannot put in place", error);
    Discard();
    return failed;
  }
  temporary_.clear();
  close(fd_);
  fd_ = -1;
  // The rename itself lasts only once the folder is on disk too.
  int folder = open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
  return true;
}

void ReplacementFile::Discard() {
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

}  // namespace w16::kernel
