#include "support/xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace w16::testing {

bool CommandExists(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

Xvfb::Started Xvfb::Start() {
  if (!CommandExists("Xvfb")) return Started::NotInstalled;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return Started::Failed;
  std::string fd = std::to_string(fds[1]);
  std::string screen =
      std::to_string(width_) + "x" + std::to_string(height_) + "x" + std::to_string(depth_);
  pid_ = fork();
  if (pid_ < 0) {
    close(fds[0]);
    close(fds[1]);
    return Started::Failed;
  }
  if (pid_ == 0) {
    // The write end must survive the exec; everything else stays closed.
    fcntl(fds[1], F_SETFD, 0);
    int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, 0);
    dup2(devnull, 1);
    dup2(devnull, 2);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
           "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  // The parent must drop its own copy of the write end. Otherwise a server that dies early would
  // never cause an end of file, and the loop below would run to its deadline.
  close(fds[1]);
  // The server writes its display number once it is ready for clients.
  std::string number;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char c;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (number.empty()) {
    Stop();
    return Started::Failed;
  }
  name_ = ":" + number;
  return Started::Yes;
}

void Xvfb::Stop() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    // A server that does not end on SIGTERM within a few seconds is killed,
    // so that a stuck server fails no test by hanging it at its end.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (waitpid(pid_, nullptr, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() >= deadline) {
        std::fprintf(stderr, "Xvfb %s did not end on SIGTERM; killed\n", name_.c_str());
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        break;
      }
      poll(nullptr, 0, 10);
    }
  }
  pid_ = -1;
  name_.clear();
}

}  // namespace w16::testing
