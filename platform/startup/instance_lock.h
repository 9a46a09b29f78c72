// Tells whether another copy of the same program is running: each running
// program holds a lock on a file named after its module in the profile
// folder, so copies that share a control.ini see each other.
#pragma once

#include <string>

namespace w16 {

class InstanceLock {
 public:
  InstanceLock() = default;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  ~InstanceLock();
  // True when this process now holds the lock; false when another holds it
  // (or the folder cannot hold a lock file, which counts as no other copy).
  bool Acquire(const std::string& folder, const std::string& moduleName, bool* otherRunning);
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace w16
