// SIGTERM, SIGINT and SIGHUP ask the program to close: it cleans up (writes
// its snapshot, gives back the screen) and then ends by the signal. The
// handler only notes the signal and writes a byte to a pipe, which the
// backend polls beside the X connection, so a wait ends at once.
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
  // The signal that came, once for each time (several at once count as the
  // last), else 0. Costs no system call while no signal came.
  int Take();
  // Empties the pipe; for when a poll found it readable.
  void Drain();

 private:
  bool installed_ = false;
};

}  // namespace w16::x11
