/*
 * Finds another running copy by an flock on a file; the lock is kept by leaving fd_ open, and
 * closing it in the destructor gives it up.
 */
#include "startup/instance_lock.h"

#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "kernel/file_target.h"

namespace w16 {

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) close(fd_);
}

std::string InstanceLock::FileName(const std::string& moduleName, const std::string& screen) {
  std::string name = moduleName + "@" + screen + ".lock";
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  return name;
}

bool InstanceLock::Acquire(const std::string& folder, const std::string& moduleName,
                           const std::string& screen, bool* otherRunning) {
  *otherRunning = false;
  std::string error;
  if (!kernel::OpenLockFile(folder + "/" + FileName(moduleName, screen), &fd_, &error)) {
    std::fprintf(stderr, "w16: %s; not looking for another running copy\n", error.c_str());
    return false;
  }
  // LOCK_NB fails at once instead of waiting for the other copy to end.
  if (flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
  *otherRunning = errno == EWOULDBLOCK;
  // Comes after errno is read, since close may change it.
  close(fd_);
  fd_ = -1;
  return false;
}

}  // namespace w16
