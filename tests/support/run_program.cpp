/*
 * Starts a program with fork and execve, with its stdout and stderr going to temporary files, and
 * keeps how it ended. RunChild is the one-shot path over Child: Start, Wait, Kill on a timeout,
 * then the results are copied out. Running and Kill reap the process; the one that does so records
 * status_ and endSignal_ and sets pid_ to -1, which the other methods take as no child. In a cross
 * build CommandFor puts the emulator's words before the program, for Start and ShellCommandFor
 * alike.
 */
#include "support/run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

namespace w16::testing {

namespace {

// The result points into the strings of texts, which must outlive it unchanged. execve finds the
// end of the list by the closing null.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (std::string& t : texts) out.push_back(t.data());
  out.push_back(nullptr);
  return out;
}

// exit(3) gives 3; an end by SIGKILL, signal 9, gives 137.
int StatusOf(int raw) {
  if (WIFEXITED(raw)) return WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
  return -1;
}

// An unnamed temporary file: the child writes into it however much it
// likes, with no pipe to fill up while the test is busy elsewhere.
int TemporaryFile() {
  std::string pattern = (std::filesystem::temp_directory_path() / "child-XXXXXX").string();
  int fd = mkostemp(pattern.data(), O_CLOEXEC);
  // The file loses its name at once but lives until the last descriptor on it closes, so nothing
  // is left to delete.
  if (fd >= 0) unlink(pattern.c_str());
  return fd;
}

std::string ReadAll(int fd) {
  std::string text;
  if (fd < 0) return text;
  char buffer[4096];
  // The child shares this descriptor's file offset, so a plain read would move the place where it
  // writes next. pread keeps its own position, which lets output() be called while the child runs.
  for (off_t at = 0;;) {
    ssize_t n = pread(fd, buffer, sizeof buffer, at);
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
    at += n;
  }
  return text;
}

#ifdef W16_TEST_EMULATOR
// The machine an ELF file is for (its e_machine), or -1.
int ElfMachine(const char* path) {
  unsigned char header[20] = {};
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  ssize_t n = read(fd, header, sizeof header);
  close(fd);
  if (n != sizeof header || std::memcmp(header,
                                        "\x7f"
                                        "ELF",
                                        4) != 0)
    return -1;
  // Byte 5 tells the byte order, 1 being little-endian: bytes 18 and 19 of B7 00 then give 0xB7.
  return header[5] == 1 ? header[18] | header[19] << 8 : header[18] << 8 | header[19];
}
#endif

// In a cross build the tests run under an emulator, and so must every
// program of the tests' own architecture that they start (the kernel cannot
// run those); others (the X server, cmake) run as they are.
std::vector<std::string> CommandFor(const std::string& program) {
  std::vector<std::string> command;
#ifdef W16_TEST_EMULATOR
  static const int ownMachine = ElfMachine("/proc/self/exe");
  if (ownMachine >= 0 && ElfMachine(program.c_str()) == ownMachine) {
    std::string emulator = W16_TEST_EMULATOR;
    // Splits at each bar: "emu|-L|/root" becomes three words. For the last word bar is npos, and
    // substr cuts the huge count to what is left.
    for (size_t at = 0;;) {
      size_t bar = emulator.find('|', at);
      command.push_back(emulator.substr(at, bar - at));
      if (bar == std::string::npos) break;
      at = bar + 1;
    }
  }
#endif
  command.push_back(program);
  return command;
}

}  // namespace

std::string ShellCommandFor(const std::string& program) {
  std::string line;
  for (const std::string& word : CommandFor(program)) {
    std::string quoted = "'";
    // A quote cannot stand inside single quotes, so it closes them, adds an escaped quote and
    // opens them again: it's becomes 'it'\''s'.
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    line += (line.empty() ? "" : " ") + quoted + "'";
  }
  return line;
}

bool ProgramsCanStartPrograms() {
#ifdef W16_TEST_EMULATOR
  utsname machine{};
  if (uname(&machine) != 0) return false;
  std::string entry = std::string("/proc/sys/fs/binfmt_misc/qemu-") + machine.machine;
  int fd = open(entry.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // Reads at most 7 bytes, so the zeroed last byte ends the text.
  char state[8] = {};
  ssize_t n = read(fd, state, sizeof state - 1);
  close(fd);
  return n > 0 && std::strncmp(state, "enabled", 7) == 0;
#else
  return true;
#endif
}

ChildRun RunChild(const std::string& program, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment, int timeoutMs) {
  ChildRun run;
  Child child;
  if (!child.Start(program, arguments, environment)) {
    run.errors = child.errors();
    return run;
  }
  if (!child.Wait(timeoutMs)) {
    // Kill reaps before returning, so the status read below is final: 137 for a child that SIGKILL
    // ended.
    child.Kill();
    run.timedOut = true;
  }
  run.status = child.status();
  run.output = child.output();
  run.errors = child.errors();
  return run;
}

Child::~Child() {
  Kill();
  if (outFile_ >= 0) close(outFile_);
  if (errFile_ >= 0) close(errFile_);
}

bool Child::Start(const std::string& program, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment) {
  Kill();
  // The files of an earlier run are closed here, so its output is gone once Start is called again.
  for (int* fd : {&outFile_, &errFile_}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
  status_ = -1;
  endSignal_ = 0;
  startError_.clear();
  // All strings and pointer lists are built before the fork, since allocating memory in the child
  // is not async-signal-safe.
  std::vector<std::string> argv = CommandFor(program);
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> envp = environment;
  std::vector<char*> argvPointers = Pointers(argv);
  std::vector<char*> envpPointers = Pointers(envp);
  outFile_ = TemporaryFile();
  errFile_ = TemporaryFile();
  if (outFile_ < 0 || errFile_ < 0) {
    startError_ = "cannot make a temporary file";
    return false;
  }
  pid_ = fork();
  if (pid_ < 0) {
    startError_ = "cannot fork";
    return false;
  }
  if (pid_ == 0) {
    // Only async-signal-safe calls between fork and exec.
    int devNull = open("/dev/null", O_RDONLY);
    if (devNull >= 0) dup2(devNull, STDIN_FILENO);
    // The copies made by dup2 survive the exec, while the O_CLOEXEC originals close.
    dup2(outFile_, STDOUT_FILENO);
    dup2(errFile_, STDERR_FILENO);
    execve(argvPointers[0], argvPointers.data(), envpPointers.data());
    // A program that cannot be executed thus shows as status 127, not as a false from Start. _exit
    // leaves the parent's copied stdio buffers unflushed.
    _exit(127);
  }
  return true;
}

bool Child::Running() {
  if (pid_ <= 0) return false;
  int raw = 0;
  // With WNOHANG, waitpid returns 0 while the child runs.
  if (waitpid(pid_, &raw, WNOHANG) != pid_) return true;
  status_ = StatusOf(raw);
  endSignal_ = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
  pid_ = -1;
  return false;
}

// Looks every 10 ms, and at least once even with a timeout of 0.
bool Child::Wait(int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (Running()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

void Child::Signal(int signal) {
  // An ended child keeps its pid until reaped, and Running clears pid_ on reaping, so the signal
  // cannot reach another process that got the same number.
  if (Running()) kill(pid_, signal);
}

void Child::Kill() {
  if (!Running()) return;
  kill(pid_, SIGKILL);
  int raw = 0;
  waitpid(pid_, &raw, 0);
  status_ = StatusOf(raw);
  endSignal_ = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
  pid_ = -1;
}

std::string Child::output() const { return ReadAll(outFile_); }

std::string Child::errors() const { return startError_.empty() ? ReadAll(errFile_) : startError_; }

}  // namespace w16::testing
