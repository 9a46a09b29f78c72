// The scale on a desktop of two monitors, each 1280 pixels wide (2560 in
// all, where a single 4K-wide monitor would take a scale of 2): dialogs and
// previews follow their monitor's width, a hosted saver its window's, and no
// scale leaves a side of the emulated screen empty.
#include <gtest/gtest.h>

// After gtest, whose names Xlib's macros (None, Bool) would break.
#include <X11/Xlib.h>

#include <algorithm>
#include <utility>

#include "e2e/x11_program_fixture.h"
#include "picture/picture_load.h"

namespace w16::testing {
namespace {

constexpr int kMonitor = 1280, kHeight = 720;

class ScaleOnMonitors : public X11ProgramTest {
 protected:
  static void SetUpTestSuite() { StartTwoMonitorServer(kMonitor, kHeight); }

  void SetUp() override {
    X11ProgramTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    RequireTwoMonitors();
    if (IsSkipped() || HasFatalFailure()) return;
  }

  // The emulated screen's size, from the snapshot of a 1-second run.
  std::pair<int, int> ScreenOf(const char* program, const std::vector<std::string>& args,
                               const std::vector<std::string>& extra = {}) {
    std::vector<std::string> env = Environment(extra);
    env.push_back("W16_RUN=1s");
    env.push_back("W16_SNAPSHOT=" + Path("shot.png"));
    ChildRun run = RunChild(std::string(W16_BUILD_DIR "/") + program, args, env);
    EXPECT_EQ(run.status, 124) << run.errors;
    RgbImage shot;
    std::string error;
    if (!LoadPicture(Path("shot.png"), &shot, &error)) return {0, 0};
    return {shot.width, shot.height};
  }
};

TEST_F(ScaleOnMonitors, DialogsAndPreviewsFollowTheMonitorsWidth) {
  // The configure dialog's screen is the whole desktop at the scale of one
  // monitor.
  EXPECT_EQ(ScreenOf("sludger", {"/c"}), std::make_pair(2 * kMonitor, kHeight));
  // A preview of 320 x 240 is a window of that size.
  Child preview;
  ASSERT_TRUE(preview.Start(W16_BUILD_DIR "/loomer", {"/s"},
                            Environment({"W16_SCREEN=320x240", "W16_RUN=3s"})));
  auto previewSize = [&]() -> std::pair<int, int> {
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    std::pair<int, int> size{0, 0};
    XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count);
    for (unsigned int i = 0; i < count; ++i) {
      XWindowAttributes a;
      if (XGetWindowAttributes(display_, children[i], &a) && a.map_state == IsViewable)
        size = {a.width, a.height};
    }
    if (children) XFree(children);
    return size;
  };
  std::pair<int, int> size{0, 0};
  EXPECT_TRUE(Eventually([&] { return (size = previewSize()).first != 0; }));
  EXPECT_EQ(size, std::make_pair(320, 240)) << preview.errors();
}

TEST_F(ScaleOnMonitors, AHostedSaverTakesItsWindowsScaleAndNeverAnEmptySide) {
  struct Case {
    const char* what;
    int width, height;
    const char* scale;  // W16_SCALE, or null
    std::pair<int, int> screen;
  };
  const Case cases[] = {
      {"a 4K window", 3840, 2160, nullptr, {1920, 1080}},
      {"a 4K window, W16_SCALE=3", 3840, 2160, "3", {1280, 720}},
      {"a strip 2 pixels high", 20000, 2, nullptr, {10000, 1}},
      {"a strip, W16_SCALE=16", 640, 4, "16", {160, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    unsigned long window = MakeWindow(c.width, c.height);
    std::vector<std::string> extra;
    if (c.scale) extra.push_back(std::string("W16_SCALE=") + c.scale);
    EXPECT_EQ(ScreenOf("loomer", {"-window-id", std::to_string(window)}, extra), c.screen);
    DestroyWindow(window);
  }
}

}  // namespace
}  // namespace w16::testing
