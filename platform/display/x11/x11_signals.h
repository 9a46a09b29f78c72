// SIGTERM asks the program to close. The handler only sets a flag and writes
// a byte to a pipe, which the backend polls beside the X connection, so a
// wait ends at once.
#pragma once

namespace w16::x11 {

class TermSignal {
 public:
  TermSignal() = default;
  ~TermSignal();
  TermSignal(const TermSignal&) = delete;
  TermSignal& operator=(const TermSignal&) = delete;

  bool Install();
  int fd() const;  // readable after a signal
  // True once for each time the signal came (several at once count as one).
  // Costs no system call while no signal came.
  bool Take();
  // Empties the pipe; for when a poll found it readable.
  void Drain();

 private:
  bool installed_ = false;
};

}  // namespace w16::x11
