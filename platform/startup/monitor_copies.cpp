#include "startup/monitor_copies.h"

#include <signal.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace w16 {

namespace {

volatile sig_atomic_t endRequested = 0;

void RequestEnd(int signal) { endRequested = signal; }

int StatusOf(int wait) {
  if (WIFEXITED(wait)) return WEXITSTATUS(wait);
  if (WIFSIGNALED(wait)) return 128 + WTERMSIG(wait);
  return 1;
}

}  // namespace

// NOLINTNEXTLINE(readability-function-cognitive-complexity): FIXME: split start, wait and reap
std::optional<MonitorCopy> RunCopyPerMonitor(const std::vector<MonitorArea>& monitors,
                                             int* status) {
  std::vector<pid_t> copies;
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
      if (copies.empty())
        return MonitorCopy{monitors.front(), {}};  // this process is the only copy
      break;
    }
    copies.push_back(pid);
  }
  // A host or a user ending the parent ends every copy.
  struct sigaction action {};
  action.sa_handler = RequestEnd;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);

  *status = 1;
  bool primaryRunning = true;
  size_t running = copies.size();
  auto endOthers = [&](int signal) {
    for (pid_t pid : copies)
      if (pid > 0) kill(pid, signal);
  };
  while (running > 0) {
    int wait = 0;
    pid_t pid = waitpid(-1, &wait, 0);
    if (pid < 0) {
      if (errno != EINTR) break;
      if (endRequested) endOthers(SIGTERM);
      continue;
    }
    for (pid_t& copy : copies) {
      if (copy != pid) continue;
      --running;
      if (&copy == &copies.front() && primaryRunning) {
        // The primary copy decides: its end (a key, the password, the run
        // limit) is the saver's.
        primaryRunning = false;
        *status = StatusOf(wait);
        copy = -1;
        endOthers(SIGTERM);
      }
      copy = -1;
    }
  }
  if (endRequested) *status = 128 + endRequested;
  return std::nullopt;
}

}  // namespace w16
