#include "kernel/profile_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kernel/settings_folder.h"

namespace w16::kernel {

namespace {

class UniqueFd {
 public:
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { Close(); }
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }
  bool Close() {
    int fd = fd_;
    fd_ = -1;
    return fd < 0 || close(fd) == 0;
  }

 private:
  int fd_;
};

std::string ParentFolder(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Like mkdir -p, each new folder private to the user.
bool MakeFolders(const std::string& folder) {
  struct stat info;
  if (stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  std::string parent = ParentFolder(folder);
  if (parent != folder && !MakeFolders(parent)) return false;
  return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

bool ReadAll(int fd, std::string& bytes) {
  char chunk[65536];
  for (;;) {
    ssize_t got = read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    bytes.append(chunk, static_cast<size_t>(got));
  }
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return false;
    done += static_cast<size_t>(put);
  }
  return true;
}

struct Contents {
  enum class State { kAbsent, kRead, kUnreadable } state = State::kAbsent;
  mode_t mode = 0600;
  std::string bytes;
};

Contents ReadContents(const std::string& path) {
  Contents contents;
  UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.ok()) {
    if (errno != ENOENT && errno != ENOTDIR) contents.state = Contents::State::kUnreadable;
    return contents;
  }
  struct stat info;
  if (fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || !ReadAll(fd.get(), contents.bytes)) {
    contents.bytes.clear();
    contents.state = Contents::State::kUnreadable;
    return contents;
  }
  contents.state = Contents::State::kRead;
  contents.mode = info.st_mode & 07777;
  return contents;
}

// A profile that is a symbolic link is written through to the file it names.
std::string WritePath(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char* target = realpath(path.c_str(), nullptr);
  if (!target) return path;
  std::string resolved = target;
  std::free(target);
  return resolved;
}

// Writes a complete temporary file beside the target and renames it over the
// target, so that a reader sees either the old file or the new one.
bool ReplaceFile(const std::string& path, const std::string& bytes, mode_t mode) {
  std::string temporary = path + ".XXXXXX";
  UniqueFd fd(mkostemp(temporary.data(), O_CLOEXEC));
  if (!fd.ok()) return false;
  bool written = fchmod(fd.get(), mode) == 0 && WriteAll(fd.get(), bytes) && fsync(fd.get()) == 0 &&
                 fd.Close();
  if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  // The rename itself lasts only once the folder is on disk too.
  UniqueFd folder(open(ParentFolder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.ok()) fsync(folder.get());
  return true;
}

}  // namespace

std::optional<ProfileLocation> LocateProfile(const char* name) {
  if (!name || !name[0]) return std::nullopt;
  std::string file = name;
  if (file.find('/') != std::string::npos) return ProfileLocation{file, false};
  if (file == "." || file == "..") return std::nullopt;
  std::string folder = ProfileFolder();
  if (folder.empty()) return std::nullopt;
  return ProfileLocation{folder + "/" + file, true};
}

ProfileFile ReadProfile(const ProfileLocation& location) {
  // Unreadable reads as empty: every lookup then gives its default.
  return ProfileFile::Parse(ReadContents(location.path).bytes);
}

bool UpdateProfile(const ProfileLocation& location, const std::function<void(ProfileFile&)>& edit) {
  if (location.inProfileFolder && !MakeFolders(ParentFolder(location.path))) return false;
  // The lock lives in a file of its own: the profile itself is replaced by
  // each write, and a lock on a replaced file would guard nothing.
  std::string lockPath = location.path + ".lock";
  UniqueFd lock(open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (!lock.ok()) return false;
  while (flock(lock.get(), LOCK_EX) != 0) {
    if (errno != EINTR) return false;
  }
  // A file that is there but cannot be read is never replaced: its contents would be lost.
  Contents old = ReadContents(location.path);
  if (old.state == Contents::State::kUnreadable) return false;
  bool exists = old.state == Contents::State::kRead;
  ProfileFile file = ProfileFile::Parse(old.bytes);
  edit(file);
  std::string bytes = file.Bytes();
  if (bytes == old.bytes && (exists || bytes.empty())) return true;
  return ReplaceFile(WritePath(location.path), bytes, exists ? old.mode : 0600);
}

}  // namespace w16::kernel
