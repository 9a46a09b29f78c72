#include "startup/run_program.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "display/builtin_picture.h"
#include "display/gif_recorder.h"
#include "display/picture_load.h"
#include "display/picture_scale.h"
#include "display/picture_show.h"
#include "display/screen.h"
#include "display/snapshot.h"
#include "display/snapshot_png.h"
#include "kernel/settings_folder.h"
#include "startup/input_script.h"
#include "startup/instance_lock.h"
#include "startup/session.h"
#include "startup/settings.h"
#include "user/messages.h"
#include "w16/windows.h"

namespace w16 {

namespace {

constexpr int kBadSettings = 2;

int Fail(const std::string& message) {
  std::fprintf(stderr, "w16: %s\n", message.c_str());
  return kBadSettings;
}

std::string CommandLine(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return line;
}

void ShowDesktopPicture(const PlatformSettings& settings, Screen& screen) {
  RgbImage picture;
  if (!settings.picture.empty() && settings.picture != "screen") {
    std::string error;
    RgbImage loaded;
    if (LoadPicture(settings.picture, &loaded, &error)) {
      picture = ScaleToCover(loaded, screen.width(), screen.height());
    } else {
      std::fprintf(stderr, "w16: %s; showing the built-in desktop picture instead\n", error.c_str());
    }
  }
  if (picture.width == 0) picture = BuiltInDesktopPicture(screen.width(), screen.height());
  ShowPictureOnScreen(picture, screen);
}

}  // namespace

int RunProgram(int argc, char** argv) {
  PlatformSettings settings;
  std::string error;
  if (!ReadPlatformSettings([](const char* name) { return std::getenv(name); }, &settings, &error))
    return Fail(error);

  SessionOptions options;
  if (settings.display == "x11") {
    // FIXME: the X11 display; until it is wired the program runs headless.
    std::fprintf(stderr, "w16: the x11 display is not available in this build; running headless\n");
  }
  options.width = settings.width.value_or(640);
  options.height = settings.height.value_or(480);
  options.depth = settings.depth.value_or(8);
  options.profileDir = settings.profileDir;
  options.epoch = settings.epoch.value_or(static_cast<int32_t>(std::time(nullptr)));
  options.runLimit = settings.runMs;
  if (!settings.input.empty() && !LoadInputScript(settings.input, &options.input, &error))
    return Fail("W16_INPUT: " + error);
  options.module = &w16ProgramModule;

  HINSTANCE instance = BeginSession(std::move(options));
  Session& session = CurrentSession();
  Screen& screen = TheScreen();
  ShowDesktopPicture(settings, screen);

  GifRecorder recorder;
  if (!settings.record.empty()) {
    if (!recorder.Open(settings.record, screen.width(), screen.height(), &error))
      return Fail("W16_RECORD: " + error);
    session.onFrame = [&recorder](Screen& s, uint32_t now) { recorder.AddFrame(s, now); };
  }
  std::optional<RgbImage> finalFrame;
  session.onStop = [&finalFrame, &screen]() { finalFrame = CaptureScreen(screen); };

  bool otherRunning = false;
  InstanceLock lock;
  lock.Acquire(kernel::ProfileFolder(), w16ProgramModule.name, &otherRunning);

  std::string commandLine = CommandLine(argc, argv);
  int16_t result = WinMain(instance, otherRunning ? 1 : 0, commandLine.data(), SW_SHOWNORMAL);

  int status = static_cast<uint16_t>(result) & 0xFF;
  if (user::RunStopped()) status = user::RunExitCode();
  else user::PresentIfChanged();  // a stopped run already showed its last frame
  if (!settings.snapshot.empty()) {
    RgbImage shot = finalFrame ? *finalFrame : CaptureScreen(screen);
    if (!WritePng(settings.snapshot, shot, &error)) std::fprintf(stderr, "w16: W16_SNAPSHOT: %s\n", error.c_str());
  }
  if (recorder.isOpen() && !recorder.Close(Now()))
    std::fprintf(stderr, "w16: W16_RECORD: %s\n", recorder.error().c_str());
  EndSession();
  return status;
}

}  // namespace w16
