// Tells whether another copy of the same program shows on the same screen:
// each such program holds a lock on a file named after its module and the
// screen, in the run-time folder (startup/runtime_folder.h). A screen of the
// program's own (headless, a page) has no lock: no other copy can share it.
#pragma once

#include <string>

namespace w16 {

class InstanceLock {
 public:
  InstanceLock() = default;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  ~InstanceLock();
  // True when this process now holds the lock of moduleName on screen (a
  // name of the display, any characters); false when another process holds
  // it (*otherRunning) or the lock cannot be had, which counts as no other
  // copy and is said once on stderr.
  bool Acquire(const std::string& folder, const std::string& moduleName, const std::string& screen,
               bool* otherRunning);
  bool held() const { return fd_ >= 0; }

  // The lock file's name: MODULE@SCREEN.lock, with '/' in the screen's name
  // made '_' so that it stays one name.
  static std::string FileName(const std::string& moduleName, const std::string& screen);

 private:
  int fd_ = -1;
};

}  // namespace w16
