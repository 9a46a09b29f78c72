#include "support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace w16::testing {

namespace {

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (std::string& t : texts) out.push_back(t.data());
  out.push_back(nullptr);
  return out;
}

int StatusOf(int raw) {
  if (WIFEXITED(raw)) return WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
  return -1;
}

}  // namespace

ChildRun RunChild(const std::string& program, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment, int timeoutMs) {
  ChildRun run;
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> envp = environment;
  std::vector<char*> argvPointers = Pointers(argv);
  std::vector<char*> envpPointers = Pointers(envp);

  int errorPipe[2];
  if (pipe2(errorPipe, O_CLOEXEC) != 0) {
    run.errors = "cannot make a pipe";
    return run;
  }
  pid_t pid = fork();
  if (pid < 0) {
    close(errorPipe[0]);
    close(errorPipe[1]);
    run.errors = "cannot fork";
    return run;
  }
  if (pid == 0) {
    // Only async-signal-safe calls between fork and exec.
    int devNull = open("/dev/null", O_RDWR);
    if (devNull >= 0) {
      dup2(devNull, STDIN_FILENO);
      dup2(devNull, STDOUT_FILENO);
    }
    dup2(errorPipe[1], STDERR_FILENO);
    execve(program.c_str(), argvPointers.data(), envpPointers.data());
    _exit(127);
  }
  close(errorPipe[1]);

  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  bool pipeOpen = true;
  int raw = 0;
  bool exited = false;
  while (!exited) {
    if (pipeOpen) {
      pollfd p{errorPipe[0], POLLIN, 0};
      if (poll(&p, 1, 20) > 0) {
        char buffer[4096];
        ssize_t n = read(errorPipe[0], buffer, sizeof buffer);
        if (n > 0)
          run.errors.append(buffer, static_cast<size_t>(n));
        else
          pipeOpen = false;
      }
    } else {
      usleep(20 * 1000);
    }
    exited = waitpid(pid, &raw, WNOHANG) == pid;
    if (!exited && std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &raw, 0);
      run.timedOut = true;
      exited = true;
    }
  }
  // Whatever is left in the pipe once the child is gone.
  fcntl(errorPipe[0], F_SETFL, O_NONBLOCK);
  for (char buffer[4096];;) {
    ssize_t n = read(errorPipe[0], buffer, sizeof buffer);
    if (n <= 0) break;
    run.errors.append(buffer, static_cast<size_t>(n));
  }
  close(errorPipe[0]);
  run.status = StatusOf(raw);
  return run;
}

}  // namespace w16::testing
