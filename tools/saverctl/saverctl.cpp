// saverctl: a small control panel for the savers. Lists the installed savers
// and runs one with the switch each saver takes.
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "saver_catalog.h"
#include "w16/exit_status.h"

namespace {

using saverctl::Saver;

const char kUsage[] =
    "usage: saverctl COMMAND [ARGS]\n"
    "\n"
    "  list                          the installed savers\n"
    "  run NAME                      run NAME full screen (its /s switch)\n"
    "  configure NAME                open NAME's configure dialog (its /c switch)\n"
    "  preview NAME [--size WxH]     run NAME in a window\n"
    "  record NAME FILE.gif [--seconds N] [--size WxH[xD]]\n"
    "                                record NAME headless into an animated GIF\n"
    "\n"
    "Savers are looked for where they are installed, then in $SAVERCTL_PATH (folders\n"
    "separated by ':'). Platform settings pass through the W16_* environment variables.\n"
    "Each command takes --help.\n";

// The kernel's link names the running program's real file, however it was started:
// /opt/savers/saverctl gives /opt/savers. readlink adds no terminator, so one byte of the buffer
// is held back for it.
std::string SelfFolder() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  buf[n] = '\0';
  std::string path = buf;
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// Where the savers are installed, seen from saverctl's folder (bin/), when
// that folder is there; else saverctl's own folder, as in a build tree.
std::string InstalledFolder() {
  std::string self = SelfFolder();
#ifdef W16_SAVERS_FROM_BIN
  std::string installed =
      std::filesystem::path(self + "/" + W16_SAVERS_FROM_BIN).lexically_normal().string();
  struct stat st {};
  if (stat(installed.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return installed;
#endif
  return self;
}

std::vector<std::string> SearchFolders() {
  std::vector<std::string> folders{InstalledFolder()};
  if (const char* extra = std::getenv("SAVERCTL_PATH")) {
    std::string list = extra;
    size_t start = 0;
    while (start <= list.size()) {
      size_t end = list.find(':', start);
      if (end == std::string::npos) end = list.size();
      if (end > start) folders.push_back(list.substr(start, end - start));
      start = end + 1;
    }
  }
  return folders;
}

int Usage(FILE* out, int status) {
  std::fputs(kUsage, out);
  return status;
}

// The help flag counts wherever it stands, even where an option's value is expected, so commands
// test for it before they take their options out.
bool WantsHelp(const std::vector<std::string>& args) {
  for (const std::string& a : args)
    if (a == "--help" || a == "-h") return true;
  return false;
}

// Runs the program in place of this process.
int Exec(const Saver& saver, const std::string& switchText) {
  // execv takes pointers to non-const char but leaves the strings alone, so the casts are sound.
  // The null pointer ends the list.
  std::vector<char*> argv{const_cast<char*>(saver.path.c_str()),
                          const_cast<char*>(switchText.c_str()), nullptr};
  execv(saver.path.c_str(), argv.data());
  // Reached only when execv failed, since a successful call does not return.
  std::fprintf(stderr, "saverctl: cannot run %s: %s\n", saver.path.c_str(), std::strerror(errno));
  return 1;
}

volatile sig_atomic_t recordingChild = 0;
volatile sig_atomic_t endSignal = 0;

// saverctl ended by a signal takes the saver down with it: it would run on,
// orphaned, to the end of its recording.
void PassOn(int signal) {
  endSignal = signal;
  if (recordingChild > 0) kill(static_cast<pid_t>(recordingChild), signal);
}

void PassSignalsOn() {
  struct sigaction action {};
  action.sa_handler = PassOn;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

[[noreturn]] void EndBy(int signal) {
  std::signal(signal, SIG_DFL);
  raise(signal);
  _exit(128 + signal);
}

// The file as it was, to tell a new one from what was there before.
struct FileState {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{};
  bool operator==(const FileState& o) const {
    return exists == o.exists && device == o.device && inode == o.inode &&
           modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
  }
};

FileState StateOf(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return FileState{};
  return FileState{true, st.st_dev, st.st_ino, st.st_mtim};
}

// Runs the program as a child and waits for it. A recording ends at its
// length, which the program reports as 124; a program that ends by itself
// first (a scripted key) with 0 has written its recording too. Either way
// the file tells: a new one is there. Any other end means there is no
// recording, and says why.
int Record(const Saver& saver, const std::string& gif) {
  FileState before = StateOf(gif);
  PassSignalsOn();
  pid_t parent = getpid();
  pid_t pid = fork();
  if (pid < 0) {
    std::fprintf(stderr, "saverctl: cannot start %s: %s\n", saver.path.c_str(),
                 std::strerror(errno));
    return 1;
  }
  if (pid == 0) {
    // Killed outright, saverctl has no say: the kernel ends the saver then.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(1);
    _exit(Exec(saver, "/s"));
  }
  recordingChild = pid;
  if (endSignal) kill(pid, endSignal);  // came before the child was known
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  recordingChild = 0;
  if (endSignal) EndBy(endSignal);
  bool ended =
      WIFEXITED(status) && (WEXITSTATUS(status) == W16_EXIT_RUN_LIMIT || WEXITSTATUS(status) == 0);
  FileState after = StateOf(gif);
  if (ended && after.exists && !(after == before)) return 0;
  std::string how =
      WIFEXITED(status) && ended ? std::string("it wrote no recording")
      : WIFEXITED(status)        ? "it exited with status " + std::to_string(WEXITSTATUS(status))
      : WIFSIGNALED(status)      ? std::string("it was killed by ") + strsignal(WTERMSIG(status))
                                 : std::string("it stopped");
  // The program has said what went wrong on stderr, above this line.
  std::fprintf(stderr, "saverctl: %s was not recorded: %s\n", gif.c_str(), how.c_str());
  int code = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
  return code == 0 || code == W16_EXIT_RUN_LIMIT ? 1 : code;
}

// Searches the folders afresh on each call. On failure it has already told the user, so callers
// just return 1, and out is left as it was.
bool Lookup(const std::string& name, Saver* out) {
  auto found = saverctl::FindSaver(saverctl::FindSavers(SearchFolders()), name);
  if (!found) {
    std::fprintf(stderr, "saverctl: no saver named '%s' (try: saverctl list)\n", name.c_str());
    return false;
  }
  *out = *found;
  return true;
}

// Takes "--flag VALUE" out of args.
bool TakeOption(std::vector<std::string>& args, const char* flag, std::string* value) {
  // False means only that the flag is the last word and has no value. A missing flag is fine and
  // leaves the caller's default in value. Just the first occurrence is taken, so a repeated flag
  // stays in args and fails the caller's count check.
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] != flag) continue;
    if (i + 1 >= args.size()) return false;
    *value = args[i + 1];
    // The end of the range is exclusive, so i + 2 removes the flag and its value: {"Dripfall",
    // "--size", "800x600"} becomes {"Dripfall"}.
    args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
    return true;
  }
  return true;
}

// Checks the shape, not the range of the numbers: "640x480" and "640x480x8" pass with one and two
// separators, while "640" and "640x-1" fail.
bool ValidSize(const std::string& s) {
  if (s.empty()) return false;
  int x = 0;
  for (char c : s) {
    if (c == 'x')
      ++x;
    else if (c < '0' || c > '9')
      return false;
  }
  return x == 1 || x == 2;
}

int List(const std::vector<std::string>& args) {
  if (WantsHelp(args))
    return std::puts("usage: saverctl list\n  prints each installed saver's name and program"), 0;
  for (const Saver& s : saverctl::FindSavers(SearchFolders()))
    std::printf("%-12s %s\n", s.name.c_str(), s.path.c_str());
  return 0;
}

int RunOrConfigure(const std::vector<std::string>& args, const char* command,
                   const char* switchText) {
  // Help that was asked for is a success, while a wrong number of words gives 2, the status for
  // misuse throughout this program.
  if (WantsHelp(args) || args.size() != 1) {
    std::printf("usage: saverctl %s NAME\n", command);
    return WantsHelp(args) ? 0 : 2;
  }
  Saver saver;
  // When the exec succeeds the saver takes over this process, so its exit status is what the shell
  // sees.
  return Lookup(args[0], &saver) ? Exec(saver, switchText) : 1;
}

// Takes its own copy of args, because TakeOption removes words from it.
int Preview(std::vector<std::string> args) {
  std::string size = "640x480";
  if (WantsHelp(args))
    return std::puts(
               "usage: saverctl preview NAME [--size WxH[xD]]\n  runs NAME in a window of that "
               "size"),
           0;
  // The order matters: the option must be out of args before the count is checked, so that only
  // NAME is left.
  if (!TakeOption(args, "--size", &size) || !ValidSize(size) || args.size() != 1) {
    std::fputs("usage: saverctl preview NAME [--size WxH[xD]]\n", stderr);
    return 2;
  }
  Saver saver;
  if (!Lookup(args[0], &saver)) return 1;
  // These must be set before the exec, which hands the current environment to the saver. The final
  // 1 replaces a value the user had already set.
  setenv("W16_DISPLAY", "x11", 1);
  setenv("W16_SCREEN", size.c_str(), 1);
  return Exec(saver, "/s");
}

int RecordCommand(std::vector<std::string> args) {
  std::string seconds = "20", size = "640x480x8";
  if (WantsHelp(args))
    return std::puts(
               "usage: saverctl record NAME FILE.gif [--seconds N] [--size WxH[xD]]\n"
               "  runs NAME headless for N seconds of virtual time (20) and writes the GIF"),
           0;
  // Once both options are out, exactly NAME and FILE remain. Seconds must be digits alone because
  // a unit is added below: "20" becomes "20s".
  if (!TakeOption(args, "--seconds", &seconds) || !TakeOption(args, "--size", &size) ||
      args.size() != 2 || !ValidSize(size) || seconds.empty() ||
      seconds.find_first_not_of("0123456789") != std::string::npos) {
    std::fputs("usage: saverctl record NAME FILE.gif [--seconds N] [--size WxH[xD]]\n", stderr);
    return 2;
  }
  Saver saver;
  if (!Lookup(args[0], &saver)) return 1;
  setenv("W16_DISPLAY", "headless", 1);
  setenv("W16_SCREEN", size.c_str(), 1);
  setenv("W16_RUN", (seconds + "s").c_str(), 1);
  setenv("W16_RECORD", args[1].c_str(), 1);
  return Record(saver, args[1]);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage(stderr, 2);
  std::string command = argv[1];
  // Leaves out the program's name and the command, so args is empty when argc is 2.
  std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "--help" || command == "-h" || command == "help") return Usage(stdout, 0);
  if (command == "list") return List(args);
  if (command == "run") return RunOrConfigure(args, "run", "/s");
  if (command == "configure") return RunOrConfigure(args, "configure", "/c");
  if (command == "preview") return Preview(args);
  if (command == "record") return RecordCommand(args);
  std::fprintf(stderr, "saverctl: unknown command '%s'\n\n", command.c_str());
  return Usage(stderr, 2);
}
