/*
 * Turns SIGTERM into a flag and a pipe byte, kept in file-wide variables that the handler can
 * reach without an object. Install comes first; Take and Drain do nothing before it.
 */
#include "display/x11/x11_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace w16::x11 {

namespace {

volatile sig_atomic_t termRequested = 0;
int pipeFds[2] = {-1, -1};
struct sigaction previous {};

void OnTerm(int) {
  int saved = errno;
  termRequested = 1;
  if (pipeFds[1] >= 0) {
    char byte = 1;
    [[maybe_unused]] ssize_t n = write(pipeFds[1], &byte, 1);
  }
  errno = saved;
}

}  // namespace

bool TermSignal::Install() {
  if (installed_) return true;
  // Non-blocking, so Drain's loop ends on an empty pipe and the handler cannot hang on a full one.
  if (pipe2(pipeFds, O_NONBLOCK | O_CLOEXEC) != 0) {
    pipeFds[0] = pipeFds[1] = -1;
    return false;
  }
  termRequested = 0;
  struct sigaction action {};
  action.sa_handler = OnTerm;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, &previous);
  installed_ = true;
  return true;
}

TermSignal::~TermSignal() {
  if (!installed_) return;
  sigaction(SIGTERM, &previous, nullptr);
  close(pipeFds[0]);
  close(pipeFds[1]);
  pipeFds[0] = pipeFds[1] = -1;
}

int TermSignal::fd() const { return pipeFds[0]; }

bool TermSignal::Take() {
  if (!installed_ || !termRequested) return false;
  // Cleared before draining: a signal landing in between sets it again, so the next Take still
  // reports it.
  termRequested = 0;
  Drain();
  return true;
}

void TermSignal::Drain() {
  if (!installed_) return;
  char buffer[64];
  while (read(pipeFds[0], buffer, sizeof buffer) > 0) {
  }
}

}  // namespace w16::x11
