#include "startup/run_program.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/screen.h"
#include "core/session.h"
#include "kernel/settings_folder.h"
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
#include "startup/screen_resize.h"
#include "startup/session_start.h"
#include "startup/settings.h"
#include "user/messages.h"
#if W16_HAVE_X11
#include "display/x11/x11_backend.h"
#include "display/x11/x11_scale.h"
#endif
#ifdef __EMSCRIPTEN__
#include "display/web/web_backend.h"
#endif
#include "w16/windows.h"

namespace w16 {

namespace {

constexpr int kBadSettings = 2;
constexpr int kOutputLost = 3;  // the run ended, but a snapshot or recording asked for was not written

int Fail(const std::string& message) {
  std::fprintf(stderr, "w16: %s\n", message.c_str());
  return kBadSettings;
}

std::string CommandLine(const std::vector<std::string>& args) {
  std::string line;
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) line += ' ';
    line += args[i];
  }
  return line;
}

// Hosted, the program runs as a saver: "/s", then the program's own long
// options ("--name", "--name=N" or "--name N") among what the host's
// arguments left; anything else is not for the program and is dropped.
std::vector<std::string> HostedCommandLine(const std::vector<std::string>& rest) {
  std::vector<std::string> args = {"/s"};
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i].rfind("--", 0) != 0) continue;
    args.push_back(rest[i]);
    bool valueFollows = rest[i].find('=') == std::string::npos && i + 1 < rest.size() &&
                        !rest[i + 1].empty() && rest[i + 1][0] >= '0' && rest[i + 1][0] <= '9';
    if (valueFollows) args.push_back(rest[++i]);
  }
  return args;
}

const char kHostedUsage[] =
    "usage: %s [/s | /c] [-root | -window-id ID] [-delay N] [-fps] [-install] [-visual V] [-mono]\n"
    "  /s runs the saver full screen, /c opens its settings; -root and -window-id draw\n"
    "  into a window a screen saver host gives, taking no input. -delay sets the\n"
    "  saver's tick in microseconds; -fps shows frames per second in a corner.\n";

// Outputs go only where a file may be replaced; found out before the run.
bool CheckOutputPaths(const PlatformSettings& settings, std::string* error) {
  std::string target;
  mode_t mode;
  for (auto [name, path] : {std::pair{"W16_SNAPSHOT", &settings.snapshot}, {"W16_RECORD", &settings.record}}) {
    if (!path->empty() && !ResolveOutputPath(*path, &target, &mode, error)) {
      *error = std::string(name) + ": " + *error;
      return false;
    }
  }
  return true;
}

[[maybe_unused]] bool OneColour(const std::vector<uint8_t>& rgb) {
  for (size_t i = 3; i + 2 < rgb.size(); i += 3) {
    if (rgb[i] != rgb[0] || rgb[i + 1] != rgb[1] || rgb[i + 2] != rgb[2]) return false;
  }
  return true;
}

// What the desktop showed, for the savers that work on the picture on the
// screen. Empty when there is none to be had.
[[maybe_unused]] RgbImage ScreenPicture(bool x11, std::optional<unsigned long> hostWindow, int width, int height) {
  RgbImage picture;
#if W16_HAVE_X11
  if (!x11) return picture;
  std::vector<uint8_t> rgb;
  std::string error;
  bool screenshot = hostWindow && X11GrabHostScreenshot(*hostWindow, width, height, &rgb);
  bool ok = screenshot || (hostWindow ? X11GrabUnderWindow(*hostWindow, width, height, &rgb, &error)
                                      : X11GrabRoot(width, height, &rgb, &error));
  if (!ok && hostWindow)
    std::fprintf(stderr, "w16: the host left no screenshot and the screen under its window cannot be read (%s); "
                 "starting from the built-in picture\n", error.c_str());
  // A locker covers the desktop with a blank window before it starts its
  // saver: one colour all over is that cover, no picture to work on, and a
  // melt of it would look like a dead saver. The built-in picture stands in.
  if (ok && hostWindow && !screenshot && OneColour(rgb)) ok = false;
  if (ok) {
    picture.width = width;
    picture.height = height;
    picture.rgb = std::move(rgb);
  }
#else
  (void)x11, (void)hostWindow, (void)width, (void)height;
#endif
  return picture;
}

#if W16_HAVE_X11
// What a monitor showed, for the copy on it.
RgbImage MonitorPicture(const MonitorArea& monitor, int width, int height) {
  RgbImage picture;
  std::vector<uint8_t> rgb;
  std::string error;
  if (X11GrabArea(monitor.x, monitor.y, monitor.width, monitor.height, width, height, &rgb, &error)) {
    picture.width = width;
    picture.height = height;
    picture.rgb = std::move(rgb);
  }
  return picture;
}
#endif

}  // namespace

// NOLINTNEXTLINE(readability-function-cognitive-complexity): FIXME: split with the backend registry
int RunProgram(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  HostArgs host = ParseHostArgs(args, std::getenv("XSCREENSAVER_WINDOW"), &error);
  if (!error.empty()) return Fail(error);
  if (host.help) {
    std::printf(kHostedUsage, argc > 0 ? argv[0] : "saver");
    return 0;
  }
  if (host.hosted) args = HostedCommandLine(args);

  PlatformSettings settings;
  if (!ReadPlatformSettings([](const char* name) { return std::getenv(name); }, &settings, &error))
    return Fail(error);
  if (host.hosted) settings.display = "x11";
  if (!CheckOutputPaths(settings, &error)) return Fail(error);

  // The saver full screen on several monitors: a copy for each, this
  // process being one of them from here on. The lock is the parent's.
  std::optional<MonitorCopy> copy;
  InstanceLock lock;
  bool otherRunning = false;
#if W16_HAVE_X11
  if (settings.display == "x11" && !host.hosted && !settings.width && AsksForSaver(args)) {
    std::vector<MonitorArea> monitors;
    if (!X11Monitors(&monitors, &error)) return Fail(error);
    lock.Acquire(kernel::ProfileFolder(), w16ProgramModule.name, &otherRunning);
    if (monitors.size() > 1 && !otherRunning) {
      int status = 0;
      copy = RunCopyPerMonitor(monitors, &status);
      if (!copy) return status;
      if (!copy->monitor.primary) {
        // Only the primary copy takes input and writes what the run leaves.
        settings.snapshot.clear();
        settings.record.clear();
        settings.input.clear();
      }
    }
  }
#endif

  SessionOptions options;
  options.width = settings.width.value_or(640);
  options.height = settings.height.value_or(480);
  options.depth = settings.depth.value_or(8);
  RgbImage screenPicture;
  std::optional<DesktopPicture> desktop;
  bool x11 = settings.display == "x11";
#if W16_HAVE_X11
  if (x11) {
    X11Options x;
    x.title = w16ProgramModule.description;
    x.paletteColormap = options.depth == 8;
    x.fps = host.fps;
    if (host.hosted) {
      x.hostWindow = host.windowId.value_or(kX11RootWindow);
    } else if (copy && !copy->monitors.empty()) {
      const MonitorArea& m = copy->monitor;
      int scale = 1;
      if (!x11::ResolveScale(0, std::getenv("W16_SCALE"), m.width, &scale, &error)) return Fail(error);
      options.width = m.width / scale;
      options.height = m.height / scale;
      x.monitor = m;
      x.takeInput = m.primary;
      // One colormap is installed at a time: each copy's would take the
      // others' away.
      x.paletteColormap = false;
      x.imageMemory = X11PrepareImageMemory(m.width, m.height);
    } else if (settings.width) {
      x.windowSize = std::make_pair(*settings.width, *settings.height);
    } else {
      std::pair<int, int> display;
      if (!X11DesktopSize(&options.width, &options.height, &error, &display)) return Fail(error);
      // The configure dialogs are ordinary windows on the desktop; only the
      // saver itself covers it.
      x.topLevelWindows = !AsksForSaver(args);
      // The window's image, its pages faulted in while the desktop is read.
      if (!x.topLevelWindows) x.imageMemory = X11PrepareImageMemory(display.first, display.second);
    }
    // The picture on the screen is taken before our window covers it, and
    // made ready while the window is set up.
    if (!host.hosted) {
      if ((settings.picture.empty() || settings.picture == "screen") && x.monitor)
        screenPicture = MonitorPicture(*x.monitor, options.width, options.height);
      else if (settings.picture.empty() || settings.picture == "screen")
        screenPicture = ScreenPicture(true, std::nullopt, options.width, options.height);
      desktop.emplace(settings, std::move(screenPicture), options.width, options.height, options.depth);
    }
    std::unique_ptr<X11Backend> backend = CreateX11Backend(x, &error);
    if (!backend) return Fail(error);
    options.width = backend->screenWidth();
    options.height = backend->screenHeight();
    if (host.hosted && (settings.picture.empty() || settings.picture == "screen"))
      screenPicture = ScreenPicture(true, x.hostWindow, options.width, options.height);
    options.backend = std::move(backend);
  }
#else
  if (x11) return Fail("W16_DISPLAY=x11: this build has no X11 display; use W16_DISPLAY=headless");
#endif
#ifdef __EMSCRIPTEN__
  if (settings.display == "web") options.backend = CreateWebBackend(WebOptions{.virtualClock = settings.runMs.has_value()});
#endif
  options.profileDir = settings.profileDir;
  options.dataDir = InstalledDataFolder();
  options.epoch = settings.epoch.value_or(static_cast<int32_t>(std::time(nullptr)));
  options.runLimit = settings.runMs;
  if (host.delay) options.timerPeriod = DelayToTimerPeriod(*host.delay);
  if (!settings.input.empty() && !LoadInputScript(settings.input, &options.input, &error))
    return Fail("W16_INPUT: " + error);
  switch (HowHeadlessRunEnds(settings.display != "headless", options.runLimit.has_value(), options.input.size())) {
    case HeadlessEnd::kNothing: return Fail(NothingEndsRunMessage());
    case HeadlessEnd::kAfterScript: options.stopAfterInput = true; break;
    case HeadlessEnd::kRunLimit: break;
  }
  options.module = &w16ProgramModule;
  // NOLINTNEXTLINE(bugprone-use-after-move): moved above only when desktop was made there
  if (!desktop) desktop.emplace(settings, std::move(screenPicture), options.width, options.height, options.depth);

  HINSTANCE instance = BeginSession(std::move(options));
  Session& session = CurrentSession();
  Screen& screen = TheScreen();
  // The screen's pixels are zeroed on first use: done now, while the
  // picture is still being worked out, not after it.
  (void)std::as_const(screen.surface()).bytes();
  if (!desktop->Wait(&error)) {
    EndSession();
    return Fail("W16_PICTURE: " + error);
  }
  // A hosted saver starts again from the picture it started from; the
  // screen under its window will show its own drawing by then.
  std::optional<RgbImage> restartPicture;
  if (host.hosted && (settings.picture.empty() || settings.picture == "screen")) restartPicture = desktop->picture();
  desktop->Show(screen);
  desktop.reset();
  // A hosted window may change size while the saver runs: the screen
  // follows at once, and once the size has settled the saver starts again
  // on it.
  session.onWait = [hosted = host.hosted, argv, &restartPicture, settle = ResizeSettle{}]() mutable {
    int w, h;
    if (Backend().TakeResize(&w, &h)) {
      ResizeScreen(w, h);
      if (hosted) settle.Changed(Now());
    }
    if (settle.Settled(Now())) {
      settle = ResizeSettle{};
      std::string error;
      RestartProgram(argv, restartPicture ? &*restartPicture : nullptr, &error);
      std::fprintf(stderr, "w16: %s; going on at the new size\n", error.c_str());
    }
  };

  GifRecorder recorder;
  if (!settings.record.empty()) {
    if (!recorder.Open(settings.record, screen.width(), screen.height(), &error))
      return Fail("W16_RECORD: " + error);
    session.onFrame = [&recorder](Screen& s, uint32_t now) { recorder.AddFrame(s, now); };
  }
  std::optional<RgbImage> finalFrame;
  if (!settings.snapshot.empty())
    session.onStop = [&finalFrame, &screen]() { finalFrame = CaptureScreen(screen); };

  // A host starts one copy per monitor, or one while its settings program
  // previews the same saver: each draws into its own window, so a hosted copy
  // neither asks whether another runs nor keeps a later one from running.
  if (!host.hosted && !copy && !lock.held()) lock.Acquire(kernel::ProfileFolder(), w16ProgramModule.name, &otherRunning);

  std::string commandLine = CommandLine(args);
  int16_t result = WinMain(instance, otherRunning ? 1 : 0, commandLine.data(), SW_SHOWNORMAL);

  int status = static_cast<uint16_t>(result) & 0xFF;
  if (user::RunStopped()) status = user::RunExitCode();
  else user::PresentIfChanged();  // a stopped run already showed its last frame
  if (!settings.snapshot.empty()) {
    RgbImage shot = finalFrame ? *finalFrame : CaptureScreen(screen);
    if (!WritePng(settings.snapshot, shot, &error)) {
      std::fprintf(stderr, "w16: W16_SNAPSHOT: %s\n", error.c_str());
      status = kOutputLost;
    }
  }
  if (recorder.isOpen() && !recorder.Close(Now())) {
    std::fprintf(stderr, "w16: W16_RECORD: %s\n", recorder.error().c_str());
    status = kOutputLost;
  }
  int endSignal = user::RunEndSignal();
  EndSession();
  // A host that sent SIGTERM expects its child to end by it.
  if (host.hosted && endSignal) EndBySignal(endSignal);
  return status;
}

}  // namespace w16
