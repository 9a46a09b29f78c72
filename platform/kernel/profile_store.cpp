#include "kernel/profile_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "kernel/file_target.h"
#include "kernel/replacement_file.h"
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

// Like mkdir -p, each new folder private to the user.
bool MakeFolders(const std::string& folder) {
  struct stat info;
  if (stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  std::string parent = FolderOf(folder);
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

struct Contents {
  enum class State { kAbsent, kRead, kUnreadable } state = State::kAbsent;
  mode_t mode = 0600;
  std::string bytes;
};

// Said once a process: every profile lookup reads the file afresh.
void ReportOnce(const std::string& message) {
  static std::set<std::string> told;
  if (told.insert(message).second) std::fprintf(stderr, "w16: %s\n", message.c_str());
}

Contents ReadContents(const std::string& path) {
  Contents contents;
  int opened = -1;
  std::string error;
  OpenResult result = OpenRegularForReading(path, &opened, &error);
  if (result == OpenResult::kAbsent) return contents;
  UniqueFd fd(opened);
  struct stat info;
  if (result == OpenResult::kRefused || fstat(fd.get(), &info) != 0 ||
      !ReadAll(fd.get(), contents.bytes)) {
    if (error.empty()) error = path + ": cannot read: " + std::strerror(errno);
    ReportOnce(error + "; read as empty");
    contents.bytes.clear();
    contents.state = Contents::State::kUnreadable;
    return contents;
  }
  contents.state = Contents::State::kRead;
  contents.mode = info.st_mode & 07777;
  return contents;
}

bool ReplaceFile(const std::string& path, const std::string& bytes, mode_t mode) {
  ReplacementFile file;
  return file.Begin(path, mode, nullptr) && file.Write(bytes.data(), bytes.size()) &&
         file.Commit(nullptr);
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
  if (location.inProfileFolder && !MakeFolders(FolderOf(location.path))) return false;
  // A profile that is a symbolic link is written through to the file it
  // names, and locked there, so that every name for one file shares a lock.
  std::string target;
  std::string error;
  if (!ResolveWriteTarget(location.path, &target, &error)) {
    ReportOnce(error + "; not written");
    return false;
  }
  // The lock lives in a file of its own: the profile itself is replaced by
  // each write, and a lock on a replaced file would guard nothing.
  std::string lockPath = target + ".lock";
  int lockFd = -1;
  if (!OpenLockFile(lockPath, &lockFd, &error)) {
    ReportOnce(error + "; not written");
    return false;
  }
  UniqueFd lock(lockFd);
  while (flock(lock.get(), LOCK_EX) != 0) {
    if (errno != EINTR) return false;
  }
  // A file that is there but cannot be read is never replaced: its contents would be lost.
  Contents old = ReadContents(target);
  if (old.state == Contents::State::kUnreadable) return false;
  bool exists = old.state == Contents::State::kRead;
  ProfileFile file = ProfileFile::Parse(old.bytes);
  edit(file);
  std::string bytes = file.Bytes();
  if (bytes == old.bytes && (exists || bytes.empty())) return true;
  return ReplaceFile(target, bytes, exists ? old.mode : 0600);
}

}  // namespace w16::kernel
