#include "startup/monitor_copies.h"

#include <signal.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "w16/exit_status.h"

namespace w16 {

namespace {

volatile sig_atomic_t endRequested = 0;

void RequestEnd(int signal) { endRequested = signal; }

int StatusOf(int wait) {
  if (WIFEXITED(wait)) return WEXITSTATUS(wait);
  if (WIFSIGNALED(wait)) return W16_EXIT_SIGNAL_BASE + WTERMSIG(wait);
  return 1;
}

// Forks a copy for each monitor, the primary first. In a copy: the monitor
// it shows. In this process: nothing, with the copies started in copies;
// when not even the first could be started, this process is the only copy.
std::optional<MonitorCopy> StartCopies(const std::vector<MonitorArea>& monitors,
                                       std::vector<pid_t>* copies) {
  pid_t parent = getpid();
  for (const MonitorArea& m : monitors) {
    pid_t pid = fork();
    if (pid == 0) {
      // A copy never outlives the parent, however that ends: it would hold
      // the screen with nobody to end it.
#ifdef __linux__
      prctl(PR_SET_PDEATHSIG, SIGTERM);
#endif
      if (getppid() != parent) _exit(1);
      return MonitorCopy{m, monitors};
    }
    if (pid < 0) {
      std::fprintf(stderr, "w16: cannot start a copy for each monitor: %s\n", std::strerror(errno));
      if (copies->empty()) return MonitorCopy{monitors.front(), {}};
      break;
    }
    copies->push_back(pid);
  }
  return std::nullopt;
}

// A host or a user ending this process ends every copy.
void EndCopiesOnSignals() {
  struct sigaction action {};
  action.sa_handler = RequestEnd;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
}

void SignalCopies(const std::vector<pid_t>& copies, int signal) {
  for (pid_t pid : copies)
    if (pid > 0) kill(pid, signal);
}

// Reaps the copies until none runs; an ended copy's entry becomes -1. The
// primary copy decides: its end (a key, the password, the run limit) is the
// saver's, and ends the others. A signal to this process ends them all and
// is the status.
int ReapCopies(std::vector<pid_t>* copies) {
  int status = 1;
  size_t running = copies->size();
  while (running > 0) {
    int wait = 0;
    pid_t pid = waitpid(-1, &wait, 0);
    if (pid < 0) {
      if (errno != EINTR) break;
      if (endRequested) SignalCopies(*copies, SIGTERM);
      continue;
    }
    auto copy = std::find(copies->begin(), copies->end(), pid);
    if (copy == copies->end()) continue;
    --running;
    *copy = -1;
    if (copy == copies->begin()) {
      status = StatusOf(wait);
      SignalCopies(*copies, SIGTERM);
    }
  }
  return endRequested ? W16_EXIT_SIGNAL_BASE + endRequested : status;
}

}  // namespace

std::optional<MonitorCopy> RunCopyPerMonitor(const std::vector<MonitorArea>& monitors,
                                             int* status) {
  std::vector<pid_t> copies;
  if (std::optional<MonitorCopy> copy = StartCopies(monitors, &copies)) return copy;
  EndCopiesOnSignals();
  *status = ReapCopies(&copies);
  return std::nullopt;
}

}  // namespace w16
