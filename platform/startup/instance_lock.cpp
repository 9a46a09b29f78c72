/*
 * Holds an exclusive flock on a per-module file for as long as the descriptor in fd_ stays open.
 */
#include "startup/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace w16 {

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) close(fd_);
}

bool InstanceLock::Acquire(const std::string& folder, const std::string& moduleName,
                           bool* otherRunning) {
  *otherRunning = false;
  mkdir(folder.c_str(), 0700);
  std::string path = folder + "/." + moduleName + ".running";
  fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) return false;
  // LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK; errno is read before close
  // can overwrite it.
  if (flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
  *otherRunning = errno == EWOULDBLOCK;
  close(fd_);
  fd_ = -1;
  return false;
}

}  // namespace w16
