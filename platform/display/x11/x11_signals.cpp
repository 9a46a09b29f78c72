#include "display/x11/x11_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace w16::x11 {

namespace {

// The signals that ask a program to end: each is answered the same way.
constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

volatile sig_atomic_t termRequested = 0;
int pipeFds[2] = {-1, -1};
struct sigaction previous[3]{};

void OnTerm(int signal) {
  int saved = errno;
  termRequested = signal;
  if (pipeFds[1] >= 0) {
    char byte = 1;
    [[maybe_unused]] ssize_t n = write(pipeFds[1], &byte, 1);
  }
  errno = saved;
}

}  // namespace

bool TermSignal::Install() {
  if (installed_) return true;
  if (pipe2(pipeFds, O_NONBLOCK | O_CLOEXEC) != 0) {
    pipeFds[0] = pipeFds[1] = -1;
    return false;
  }
  termRequested = 0;
  struct sigaction action {};
  action.sa_handler = OnTerm;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < 3; ++i) sigaction(kEndSignals[i], &action, &previous[i]);
  installed_ = true;
  return true;
}

TermSignal::~TermSignal() {
  if (!installed_) return;
  for (int i = 0; i < 3; ++i) sigaction(kEndSignals[i], &previous[i], nullptr);
  close(pipeFds[0]);
  close(pipeFds[1]);
  pipeFds[0] = pipeFds[1] = -1;
}

int TermSignal::fd() const { return pipeFds[0]; }

int TermSignal::Take() {
  if (!installed_ || !termRequested) return 0;
  int signal = termRequested;
  termRequested = 0;
  Drain();
  return signal;
}

void TermSignal::Drain() {
  if (!installed_) return;
  char buffer[64];
  while (read(pipeFds[0], buffer, sizeof buffer) > 0) {
  }
}

}  // namespace w16::x11
