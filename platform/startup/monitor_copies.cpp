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

#include "startup/end_by_signal.h"
#include "w16/exit_status.h"

namespace w16 {

namespace {

volatile sig_atomic_t endRequested = 0;

void RequestEnd(int signal) { endRequested = signal; }

bool IsEndSignal(int signal) { return signal == SIGTERM || signal == SIGINT || signal == SIGHUP; }

// How the run ends: with an exit status, or by a signal that asks programs
// to end (the process then ends by it too, as its copies did).
struct Ending {
  int status = 1;
  int signal = 0;
};

Ending EndingOf(int wait) {
  if (WIFEXITED(wait)) return Ending{WEXITSTATUS(wait), 0};
  if (WIFSIGNALED(wait)) {
    int signal = WTERMSIG(wait);
    return Ending{W16_EXIT_SIGNAL_BASE + signal, IsEndSignal(signal) ? signal : 0};
  }
  return Ending{};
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

void SayWhyTheRunEnds(size_t monitor, int wait) {
  if (WIFSIGNALED(wait)) {
    std::fprintf(stderr, "w16: the copy on monitor %zu ended by signal %d; ending the run\n",
                 monitor + 1, WTERMSIG(wait));
  } else {
    std::fprintf(stderr, "w16: the copy on monitor %zu ended with status %d; ending the run\n",
                 monitor + 1, WIFEXITED(wait) ? WEXITSTATUS(wait) : 1);
  }
}

// Reaps the copies until none runs; an ended copy's entry becomes -1. The
// first copy to end ends the run and the others with it: the primary copy's
// end (a key, the password, the run limit) is the saver's, and any other
// copy ending first would leave its monitor uncovered. That copy's end is
// the run's. A signal to this process goes to every copy, and the run ends
// by it.
Ending ReapCopies(std::vector<pid_t>* copies) {
  std::optional<Ending> ending;
  size_t running = copies->size();
  bool forwarded = false;
  while (running > 0) {
    int wait = 0;
    pid_t pid = waitpid(-1, &wait, 0);
    if (pid < 0) {
      if (errno != EINTR) break;
      if (endRequested && !forwarded) {
        SignalCopies(*copies, endRequested);
        forwarded = true;
      }
      continue;
    }
    auto copy = std::find(copies->begin(), copies->end(), pid);
    if (copy == copies->end()) continue;
    --running;
    size_t monitor = size_t(copy - copies->begin());
    *copy = -1;
    if (ending) continue;
    ending = EndingOf(wait);
    if (monitor != 0 && !endRequested) SayWhyTheRunEnds(monitor, wait);
    SignalCopies(*copies, SIGTERM);
  }
  if (endRequested) return Ending{W16_EXIT_SIGNAL_BASE + endRequested, endRequested};
  return ending.value_or(Ending{});
}

}  // namespace

std::optional<MonitorCopy> RunCopyPerMonitor(const std::vector<MonitorArea>& monitors,
                                             int* status) {
  std::vector<pid_t> copies;
  if (std::optional<MonitorCopy> copy = StartCopies(monitors, &copies)) return copy;
  EndCopiesOnSignals();
  Ending ending = ReapCopies(&copies);
  if (ending.signal) EndBySignal(ending.signal);
  *status = ending.status;
  return std::nullopt;
}

}  // namespace w16
