#include "startup/run_program.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/quoted.h"
#include "core/screen.h"
#include "core/session.h"
#include "display/backend_registry.h"
#include "picture/gif_recorder.h"
#include "picture/output_path.h"
#include "picture/snapshot.h"
#include "picture/snapshot_png.h"
#include "startup/data_folder.h"
#include "startup/desktop_picture.h"
#include "startup/end_by_signal.h"
#include "startup/host_args.h"
#include "startup/hosted_restart.h"
#include "startup/input_script.h"
#include "startup/instance_lock.h"
#include "startup/monitor_copies.h"
#include "startup/run_end.h"
#include "startup/runtime_folder.h"
#include "startup/screen_resize.h"
#include "startup/session_start.h"
#include "startup/settings.h"
#include "startup/usage.h"
#include "user/messages.h"
#include "w16/exit_status.h"
#include "w16/w16.h"

namespace w16 {

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "w16: %s\n", message.c_str());
  return W16_EXIT_BAD_SETTING;
}

std::string CommandLine(const std::vector<std::string>& args) {
  std::string line;
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) line += ' ';
    line += args[i];
  }
  return line;
}

// Hosted, the program runs as a saver: "/s", then "--defaults" (a host's
// settings panel passes only what differs from the defaults, so those run,
// not control.ini's), then what the host's arguments left, which must be the
// program's own options (a saver switch among them says nothing more and is
// left out).
std::vector<std::string> HostedCommandLine(const std::vector<std::string>& rest) {
  std::vector<std::string> args = {"/s", "--defaults"};
  for (const std::string& word : rest) {
    std::string lower = word;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower != "/s" && lower != "-s" && lower != "s") args.push_back(word);
  }
  return args;
}

// Outputs go only where a file may be replaced; found out before the run.
bool CheckOutputPaths(const PlatformSettings& settings, std::string* error) {
  std::string target;
  mode_t mode;
  for (auto [name, path] :
       {std::pair{"W16_SNAPSHOT", &settings.snapshot}, {"W16_RECORD", &settings.record}}) {
    if (!path->empty() && !ResolveOutputPath(*path, &target, &mode, error)) {
      *error = std::string(name) + ": " + *error;
      return false;
    }
  }
  return true;
}

// What one run holds while it is set up, step by step.
struct Run {
  std::vector<std::string> args;  // the program's own command line
  W16RUNMODE mode = W16RUN_CONFIGURE;
  HostArgs host;
  PlatformSettings settings;
  const BackendEntry* display = nullptr;
  std::optional<MonitorCopy> copy;  // this process is one of a copy per monitor
  InstanceLock lock;
  bool lockTaken = false;  // asked for, held or not: once a run
  bool otherRunning = false;
  SessionOptions options;
  RgbImage screenPicture;
  std::optional<DesktopPicture> desktop;
};

// A step either lets the run go on (nothing) or ends it with an exit status.
using Step = std::optional<int>;

bool WantsScreenPicture(const PlatformSettings& settings) {
  return settings.picture.empty() || settings.picture == "screen";
}

RgbImage GrabScreen(PreparedDisplay& prepared) {
  RgbImage picture;
  if (prepared.GrabScreen(&picture.rgb)) {
    picture.width = prepared.width;
    picture.height = prepared.height;
  } else {
    picture.rgb.clear();
  }
  return picture;
}

// The host's arguments and the W16_* settings.
Step ReadArguments(int argc, char** argv, Run& run) {
  run.args.assign(argv + 1, argv + argc);
  std::string error;
  run.host = ParseHostArgs(run.args, std::getenv("XSCREENSAVER_WINDOW"), &error);
  if (!error.empty()) return Fail(error);
  if (run.host.help || run.host.version) {
    std::string program = argc > 0 ? argv[0] : "saver";
    if (size_t slash = program.rfind('/'); slash != std::string::npos) program.erase(0, slash + 1);
    std::fputs((run.host.help ? UsageText(program) : VersionText(program)).c_str(), stdout);
    return 0;
  }
  if (run.host.hosted) run.args = HostedCommandLine(run.args);

  if (!ReadPlatformSettings([](const char* name) { return std::getenv(name); }, &run.settings,
                            &error))
    return Fail(error);
  // A hosted saver starts again whenever its window changes size; a
  // recording cannot go on across that, and half of one is no recording.
  if (run.host.hosted && !run.settings.record.empty())
    return Fail(
        "W16_RECORD: a saver in a host's window starts again when the window changes "
        "size, which a recording cannot follow; record it in a window of its own or "
        "headless instead");
  if (!CheckOutputPaths(run.settings, &error)) return Fail(error);
  // A host's window is on a display that can host; which one is told by
  // the environment the host gave (W16_DISPLAY is for standalone runs).
  if (run.host.hosted && !run.settings.display->capabilities.hostsInWindow) {
    run.settings.display = HostingBackend([](const char* name) { return std::getenv(name); });
    if (!run.settings.display)
      return Fail(
          "-root and -window-id draw into a host's window, and this build has no display "
          "that can (it has " +
          RegisteredBackendNames() + ")");
  }
  run.display = run.settings.display;
  return std::nullopt;
}

// The program decides what its command line asks for (ChooseRunMode), once,
// before the display is set up for it. Hosted, only the saver may run: a
// word the program does not take is refused.
Step DecideMode(Run& run) {
  std::string line = CommandLine(run.args);
  std::vector<char> words(line.begin(), line.end());
  words.push_back('\0');
  char message[240];
  run.mode = ChooseRunMode(words.data(), message, sizeof message);
  if (run.mode == W16RUN_REFUSED) {
    std::fprintf(stderr, "%s\n", message);
    return W16_EXIT_BAD_SETTING;
  }
  if (run.host.hosted && run.mode != W16RUN_SAVER) {
    std::string left = words.data();
    left = left.size() > 3 ? left.substr(3) : left;  // past "/s "
    return Fail(Quoted(left) + ": not an option of this program (-help lists them)");
  }
  return std::nullopt;
}

// Whether another copy of the program shows on this display, asked the same
// way wherever it is asked: once a run, before the copies per monitor split
// and before the display opens, since a saver started beside a running one
// ends at once and must not take the keyboard and pointer from it on the
// way. A host starts one copy per monitor, or one while its settings program
// previews the same saver: each draws into its own window, so a hosted copy
// neither asks whether another runs nor keeps a later one from running.
void TakeInstanceLock(Run& run) {
  if (run.lockTaken || run.host.hosted || run.copy || !run.display->sharedScreen) return;
  run.lockTaken = true;
  std::string screen = run.display->sharedScreen();
  if (screen.empty()) return;
  std::string folder, error;
  if (!RuntimeFolder(std::getenv("XDG_RUNTIME_DIR"), &folder, &error)) {
    std::fprintf(stderr, "w16: %s; not looking for another running copy\n", error.c_str());
    return;
  }
  run.lock.Acquire(folder, w16ProgramModule.name, screen, &run.otherRunning);
}

// The saver full screen on several monitors: a copy for each, this process
// being one of them from here on. The lock is the parent's.
Step SplitAcrossMonitors(Run& run) {
  if (!run.display->monitors || run.host.hosted || run.settings.width || run.mode != W16RUN_SAVER)
    return std::nullopt;
  std::vector<MonitorArea> monitors;
  std::string error;
  if (!run.display->monitors(&monitors, &error)) return Fail(error);
  TakeInstanceLock(run);
  if (monitors.size() <= 1 || run.otherRunning) return std::nullopt;
  int status = 0;
  run.copy = RunCopyPerMonitor(monitors, &status);
  if (!run.copy) return status;
  if (!run.copy->monitor.primary) {
    // Only the primary copy takes input and writes what the run leaves.
    run.settings.snapshot.clear();
    run.settings.record.clear();
    run.settings.input.clear();
  }
  return std::nullopt;
}

DisplayRequest RequestFor(const Run& run) {
  DisplayRequest request;
  request.title = w16ProgramModule.description;
  for (const char* c = w16ProgramModule.name; *c; ++c)
    request.program += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  request.width = run.settings.width.value_or(640);
  request.height = run.settings.height.value_or(480);
  request.depth = run.settings.depth.value_or(8);
  request.sizeGiven = run.settings.width.has_value();
  request.saver = run.mode == W16RUN_SAVER;
  request.fps = run.host.fps;
  request.holdInput = !run.otherRunning;
  request.ownedByActive = run.mode == W16RUN_CONFIGURE_OWNED;
  request.virtualClock = run.settings.runMs.has_value();
  if (run.host.hosted)
    request.hostWindow = run.host.windowId.value_or(0);
  else if (run.copy && !run.copy->monitors.empty())
    request.monitor = run.copy->monitor;
  return request;
}

// The backend, and the picture the display showed. Standalone the picture
// is taken before the backend's window covers it, and worked out while the
// window is set up; hosted, the host's window has its size only once open.
Step OpenDisplay(Run& run) {
  DisplayRequest request = RequestFor(run);
  run.options.depth = request.depth;
  std::string error;
  std::unique_ptr<PreparedDisplay> prepared = run.display->prepare(request, &error);
  if (!prepared) return Fail(error);
  run.options.width = prepared->width;
  run.options.height = prepared->height;
  bool wantsPicture = WantsScreenPicture(run.settings);
  if (!run.host.hosted) {
    if (wantsPicture) run.screenPicture = GrabScreen(*prepared);
    run.desktop.emplace(run.settings, std::move(run.screenPicture), run.options.width,
                        run.options.height, run.options.depth);
  }
  run.options.backend = prepared->Open(&error);
  if (!run.options.backend) {
    int status = Fail(error);
    return prepared->failStatus ? prepared->failStatus : status;
  }
  run.options.width = prepared->width;
  run.options.height = prepared->height;
  if (run.host.hosted && wantsPicture) run.screenPicture = GrabScreen(*prepared);
  return std::nullopt;
}

// The rest of the session's options: folders, clock, input script and how
// the run ends.
Step CompleteOptions(Run& run) {
  SessionOptions& options = run.options;
  options.profileDir = run.settings.profileDir;
  options.dataDir = InstalledDataFolder();
  options.epoch = run.settings.epoch.value_or(static_cast<int32_t>(std::time(nullptr)));
  options.runLimit = run.settings.runMs;
  if (run.host.delay) options.timerPeriod = DelayToTimerPeriod(*run.host.delay);
  std::string error;
  if (!run.settings.input.empty() && !LoadInputScript(run.settings.input, &options.input, &error))
    return Fail("W16_INPUT: " + error);
  switch (HowHeadlessRunEnds(run.display->capabilities.shown, options.runLimit.has_value(),
                             options.input.size())) {
    case HeadlessEnd::kNothing:
      return Fail(NothingEndsRunMessage());
    case HeadlessEnd::kAfterScript:
      options.stopAfterInput = true;
      break;
    case HeadlessEnd::kRunLimit:
      break;
  }
  options.module = &w16ProgramModule;
  // NOLINTNEXTLINE(bugprone-use-after-move): moved in OpenDisplay only when desktop was made there
  if (!run.desktop)
    run.desktop.emplace(run.settings, std::move(run.screenPicture), options.width, options.height,
                        options.depth);
  return std::nullopt;
}

// The desktop picture on the screen. A hosted saver keeps it to start again
// from: the screen under its window will show its own drawing by then.
Step ShowDesktop(Run& run, std::optional<RgbImage>* restartPicture) {
  Screen& screen = TheScreen();
  // The screen's pixels are zeroed on first use: done now, while the
  // picture is still being worked out, not after it.
  (void)std::as_const(screen.surface()).bytes();
  std::string error;
  if (!run.desktop->Wait(&error)) {
    EndSession();
    return Fail("W16_PICTURE: " + error);
  }
  if (run.host.hosted && WantsScreenPicture(run.settings)) *restartPicture = run.desktop->picture();
  run.desktop->Show(screen);
  run.desktop.reset();
  return std::nullopt;
}

// A hosted window may change size while the saver runs: the screen follows
// at once, and once the size has settled the saver starts again on it.
void FollowResizes(const Run& run, char** argv, const std::optional<RgbImage>& restartPicture) {
  CurrentSession().onWait = [hosted = run.host.hosted, argv, &restartPicture,
                             runMs = run.settings.runMs, epoch = run.settings.epoch,
                             settle = ResizeSettle{}]() mutable {
    int w, h;
    if (Backend().TakeResize(&w, &h)) {
      ResizeScreen(w, h);
      if (hosted) settle.Changed(Now());
    }
    if (settle.Settled(Now())) {
      settle = ResizeSettle{};
      std::string error;
      RestartProgram(argv, restartPicture ? &*restartPicture : nullptr,
                     CarriedSettings(runMs, epoch, Now()), &error);
      std::fprintf(stderr, "w16: %s; going on at the new size\n", error.c_str());
    }
  };
}

// What the run leaves behind: W16_RECORD's frames as they are shown and
// W16_SNAPSHOT's last one.
struct Outputs {
  GifRecorder recorder;
  std::optional<RgbImage> finalFrame;
};

Step StartOutputs(const PlatformSettings& settings, Outputs& outputs) {
  Session& session = CurrentSession();
  Screen& screen = TheScreen();
  std::string error;
  if (!settings.record.empty()) {
    if (!outputs.recorder.Open(settings.record, screen.width(), screen.height(), &error))
      return Fail("W16_RECORD: " + error);
    session.onFrame = [&outputs](Screen& s, uint32_t now) { outputs.recorder.AddFrame(s, now); };
  }
  if (!settings.snapshot.empty())
    session.onStop = [&outputs, &screen]() { outputs.finalFrame = CaptureScreen(screen); };
  return std::nullopt;
}

// Writes the outputs; false when one asked for could not be written.
bool FinishOutputs(const PlatformSettings& settings, Outputs& outputs) {
  bool written = true;
  std::string error;
  if (!settings.snapshot.empty()) {
    RgbImage shot = outputs.finalFrame ? *outputs.finalFrame : CaptureScreen(TheScreen());
    if (!WritePng(settings.snapshot, shot, &error)) {
      std::fprintf(stderr, "w16: W16_SNAPSHOT: %s\n", error.c_str());
      written = false;
    }
  }
  if (outputs.recorder.isOpen() && !outputs.recorder.Close(Now())) {
    std::fprintf(stderr, "w16: W16_RECORD: %s\n", outputs.recorder.error().c_str());
    written = false;
  }
  return written;
}

// The program itself, and the exit status it leaves.
int RunWinMain(Run& run, HINSTANCE instance) {
  std::string commandLine = CommandLine(run.args);
  int16_t result = WinMain(instance, run.otherRunning ? 1 : 0, commandLine.data(), SW_SHOWNORMAL);
  int status = static_cast<uint16_t>(result) & 0xFF;
  if (user::RunStopped())
    status = user::RunExitCode();
  else
    user::PresentLastFrame();  // a stopped run already showed its last frame
  return status;
}

}  // namespace

int RunProgram(int argc, char** argv) {
  Run run;
  if (Step end = ReadArguments(argc, argv, run)) return *end;
  if (Step end = DecideMode(run)) return *end;
  if (Step end = SplitAcrossMonitors(run)) return *end;
  TakeInstanceLock(run);
  if (Step end = OpenDisplay(run)) return *end;
  if (Step end = CompleteOptions(run)) return *end;

  HINSTANCE instance = BeginSession(std::move(run.options));
  std::optional<RgbImage> restartPicture;
  if (Step end = ShowDesktop(run, &restartPicture)) return *end;
  FollowResizes(run, argv, restartPicture);
  Outputs outputs;
  if (Step end = StartOutputs(run.settings, outputs)) return *end;

  int status = RunWinMain(run, instance);
  if (!FinishOutputs(run.settings, outputs)) status = W16_EXIT_OUTPUT_LOST;
  int endSignal = user::RunEndSignal();
  EndSession();
  // Whoever sent the signal (a host, a user, the copies' parent) sees the
  // program end by it, once it has cleaned up.
  if (endSignal) EndBySignal(endSignal);
  return status;
}

}  // namespace w16
