// Runs a built program as a child process with an environment of the test's
// choosing, and ends it if it runs too long.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace w16::testing {

struct ChildRun {
  int status = -1;        // the exit status, or 128 + the signal that ended it
  bool timedOut = false;  // killed after the timeout
  std::string output;     // what it wrote to stdout
  std::string errors;     // what it wrote to stderr
};

// `environment` ("NAME=value" each) is the child's whole environment.
ChildRun RunChild(const std::string& program, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment, int timeoutMs = 30000);

// False where a program cannot start another program of its own
// architecture: a cross build's tests under a user-mode emulator, unless
// the kernel hands such programs to the emulator itself (binfmt_misc).
bool ProgramsCanStartPrograms();

// The program as words for a shell's command line: in a cross build's
// tests, behind the emulator that runs it.
std::string ShellCommandFor(const std::string& program);

// A child the test works with while it runs. Its stdout is kept too (as
// output()), its stderr as errors(). The destructor kills what still runs,
// so a failed assertion never leaves a process behind.
class Child {
 public:
  Child() = default;
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // False (with errors() saying why) when it could not be started. A child
  // started before is killed first.
  bool Start(const std::string& program, const std::vector<std::string>& arguments,
             const std::vector<std::string>& environment);
  // False once it has ended (its status is then kept).
  bool Running();
  // Waits up to timeoutMs for it to end by itself; true when it did.
  bool Wait(int timeoutMs);
  // Sends a signal; nothing once it has ended.
  void Signal(int signal);
  // SIGKILL and reap.
  void Kill();

  int status() const { return status_; }  // as ChildRun::status; -1 while running
  // The signal that ended it, 0 when it exited (or still runs): a status
  // of 128 + N alone could be either.
  int endSignal() const { return endSignal_; }
  pid_t pid() const { return pid_; }  // -1 once it has ended
  std::string output() const;
  std::string errors() const;

 private:
  pid_t pid_ = -1;
  int status_ = -1;
  int endSignal_ = 0;
  int outFile_ = -1;
  int errFile_ = -1;
  std::string startError_;
};

}  // namespace w16::testing
