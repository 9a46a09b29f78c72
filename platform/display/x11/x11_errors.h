// The process's X error handling. Xlib reports errors asynchronously through
// one handler for the whole process, so this file owns it: a trap that
// collects errors while a request is tried (shared memory, a window that may
// be gone), and, when drawing into a foreign window, a quiet exit once that
// window disappears: the host that owned it has finished with us.
#pragma once

#include <X11/Xlib.h>

namespace w16::x11 {

void InstallErrorHandlers();

// Errors about this window (and losing the connection) end the process with
// status 0. 0 turns it off.
void SetHostedWindow(Window window);

// Collects the errors of the requests made while it lives instead of
// reporting them.
class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display);
  ~ErrorTrap();
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;
  // Waits for the server to answer everything sent so far; the first error
  // code seen (0: none). The trap stays set until destroyed.
  int Check();

 private:
  Display* display_;
};

}  // namespace w16::x11
