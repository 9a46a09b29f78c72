/*
 * Runs a headless sway from a fresh folder under /tmp and talks to it through swaymsg and grim.
 * Start checks for the tools, makes the folder and the config, forks, and then WaitUntilReady
 * polls until sway answers. Environment hands runtime_ and socket_ to clients, so Message and
 * Screenshot work between a successful Start and the Stop that clears both.
 */
#include "support/wayland/sway.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "picture/picture_load.h"
#include "support/run_program.h"
#include "support/xvfb.h"

namespace w16::testing {

namespace {

constexpr uid_t kNobody = 65534;

// The mask keeps the number to six digits, so "#", the digits and the end mark fill the 8 bytes
// exactly.
std::string Hex(uint32_t colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", colour & 0xFFFFFF);
  return text;
}

}  // namespace

// Widths are divided by the scale, as the layout counts surface units: after an output 1280 wide
// at scale 2 the next starts at 640.
int Sway::OutputLeft(size_t index) const {
  int left = 0;
  for (size_t i = 0; i < index; ++i) left += outputs_[i].width / outputs_[i].scale;
  return left;
}

// The config stands beside the runtime folder, not in it, so Stop removes it by name. Outputs are
// numbered from 1, hence i + 1.
std::string Sway::WriteConfig() const {
  std::string config = runtime_ + ".config";
  std::ofstream out(config);
  for (size_t i = 0; i < outputs_.size(); ++i) {
    out << "output HEADLESS-" << i + 1 << " mode " << outputs_[i].width << "x" << outputs_[i].height
        << " position " << OutputLeft(i) << " 0 bg " << Hex(outputs_[i].background)
        << " solid_color scale " << outputs_[i].scale << "\n";
  }
  out << "default_border none\ndefault_floating_border none\nxwayland disable\n"
         "focus_follows_mouse no\n";
  out.close();
  // Makes the file readable to nobody whatever the umask of the test.
  chmod(config.c_str(), 0644);
  return config;
}

bool Sway::WaitUntilReady() {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // This reaps a sway that ended early; pid_ becomes -1 so that Stop neither signals nor waits
    // for it.
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      return false;
    }
    // The socket's full name holds ids that differ from run to run, so it is found by its prefix.
    for (const auto& entry : std::filesystem::directory_iterator(runtime_)) {
      if (entry.path().filename().string().rfind("sway-ipc.", 0) == 0)
        socket_ = entry.path().string();
    }
    // The files can exist before sway serves them, so a real request must succeed as well.
    if (!socket_.empty() && std::filesystem::exists(runtime_ + "/wayland-1") &&
        Message({"-t", "get_version"}))
      return true;
  }
  return false;
}

Sway::Started Sway::Start() {
  for (const char* command : {"sway", "swaymsg", "grim"}) {
    if (!CommandExists(command)) {
      error_ = std::string(command) + " is not installed";
      return Started::NotInstalled;
    }
  }
  char folder[] = "/tmp/w16-sway-XXXXXX";
  if (!mkdtemp(folder)) {
    error_ = "no runtime folder";
    return Started::Failed;
  }
  runtime_ = folder;
  bool root = getuid() == 0;
  // mkdtemp makes the folder for its owner alone; without the change of owner, sway as nobody
  // could not create its sockets there.
  if (root && chown(folder, kNobody, kNobody) != 0) {
    error_ = "cannot give the runtime folder to nobody";
    return Started::Failed;
  }
  std::string config = WriteConfig();
  std::string log = runtime_ + ".log";
  // Made before the fork: the child only execs.
  std::string outputs = "WLR_HEADLESS_OUTPUTS=" + std::to_string(outputs_.size());
  std::string runtime = "XDG_RUNTIME_DIR=" + runtime_;
  pid_ = fork();
  if (pid_ < 0) {
    error_ = "cannot fork";
    return Started::Failed;
  }
  if (pid_ == 0) {
    int devnull = open("/dev/null", O_RDWR);
    // Opened while still root, before the drop below; the descriptor stays usable afterwards.
    int logFd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    dup2(devnull, 0);
    dup2(logFd >= 0 ? logFd : devnull, 1);
    dup2(logFd >= 0 ? logFd : devnull, 2);
    // The user goes last: once setuid has given up root, the groups can no longer be changed.
    if (root && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
      _exit(126);
    // This is the whole environment, so no display variables of the test's own session reach sway.
    const char* env[] = {"PATH=/usr/bin:/bin",
                         "HOME=/nonexistent",
                         runtime.c_str(),
                         "WLR_BACKENDS=headless",
                         "WLR_LIBINPUT_NO_DEVICES=1",
                         "WLR_RENDERER=pixman",
                         outputs.c_str(),
                         nullptr};
    execle("/usr/bin/sway", "sway", "-c", config.c_str(), static_cast<char*>(nullptr), env);
    _exit(127);
  }
  // Ready once its IPC socket answers.
  if (WaitUntilReady()) return Started::Yes;
  // The log's last line must be read before Stop, which deletes the log.
  std::ifstream in(log);
  std::string line, last;
  while (std::getline(in, line)) last = line;
  error_ = "sway did not start: " + last;
  Stop();
  return Started::Failed;
}

void Sway::Stop() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    // Waits for the end, so that sway is gone before its folder is removed.
    waitpid(pid_, nullptr, 0);
  }
  pid_ = -1;
  // With an empty runtime_ the names below would be ".config" and ".log" in the current folder.
  if (!runtime_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(runtime_, ignored);
    std::filesystem::remove(runtime_ + ".config", ignored);
    std::filesystem::remove(runtime_ + ".log", ignored);
  }
  runtime_.clear();
  socket_.clear();
}

std::vector<std::string> Sway::Environment() const {
  return {"WAYLAND_DISPLAY=wayland-1", "XDG_RUNTIME_DIR=" + runtime_, "SWAYSOCK=" + socket_,
          "PATH=/usr/bin:/bin"};
}

bool Sway::Message(const std::vector<std::string>& arguments, std::string* output) const {
  std::vector<std::string> args = {"-s", socket_};
  args.insert(args.end(), arguments.begin(), arguments.end());
  ChildRun run = RunChild("/usr/bin/swaymsg", args, Environment(), 5000);
  if (output) *output = run.output;
  // A timeout also counts as failure, since a killed child has a status other than 0.
  return run.status == 0;
}

RgbImage Sway::Screenshot(const std::string& path) const {
  RgbImage shot;
  if (RunChild("/usr/bin/grim", {path}, Environment(), 5000).status != 0) return shot;
  std::string error;
  // Puts back an empty picture, whatever the failed load left in shot.
  if (!LoadPicture(path, &shot, &error)) shot = RgbImage{};
  return shot;
}

}  // namespace w16::testing
