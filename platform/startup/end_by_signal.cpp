#include "startup/end_by_signal.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>

#include "w16/exit_status.h"

namespace w16 {

void EndBySignal(int signal) {
  std::fflush(nullptr);
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal);
  // A signal whose default is to go on (none we are asked to end by).
  _exit(W16_EXIT_SIGNAL_BASE + signal);
}

}  // namespace w16
