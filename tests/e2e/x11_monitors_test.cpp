// The full-screen savers on a desktop of two monitors side by side (RandR
// monitors on one wide Xvfb screen): each monitor shows a whole saver of its
// own, the password prompt comes up on the primary one, and input on either
// ends the saver on both.
#include <gtest/gtest.h>

// After gtest, whose names Xlib's macros (None, Bool) would break.
#include <X11/Xlib.h>

#include <thread>

#include "e2e/stored_password.h"
#include "e2e/x11_program_fixture.h"
#include "support/screen_shots.h"

namespace w16::testing {
namespace {

using namespace std::chrono_literals;

// Two monitors of 400 x 300; the left one is the primary.
constexpr int kMonitor = 400, kHeight = 300;
constexpr uint32_t kDialogGrey = 0xC0C0C0;

class TwoMonitors : public X11ProgramTest {
 protected:
  static void SetUpTestSuite() { StartTwoMonitorServer(kMonitor, kHeight); }

  void SetUp() override {
    X11ProgramTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    RequireTwoMonitors();
    if (IsSkipped() || HasFatalFailure()) return;
  }

  void StartSaver(const char* program, const std::string& profile = "") {
    if (!profile.empty()) WriteFile("control.ini", profile);
    ASSERT_TRUE(saver_.Start(std::string(W16_BUILD_DIR "/") + program, {"/s"}, Environment()))
        << saver_.errors();
    ASSERT_TRUE(Eventually([&] { return CoveredMonitors() == 2 || !saver_.Running(); }))
        << "the monitors were not covered";
    ASSERT_TRUE(saver_.Running()) << "it ended with " << saver_.status() << ": " << saver_.errors();
  }

  // Monitors covered exactly by a full-screen window of another program.
  int CoveredMonitors() {
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
      return 0;
    int covered = 0;
    for (unsigned int i = 0; i < count; ++i) {
      XWindowAttributes a;
      if (XGetWindowAttributes(display_, children[i], &a) && a.map_state == IsViewable &&
          a.override_redirect && a.width == kMonitor && a.height == kHeight && a.y == 0 &&
          (a.x == 0 || a.x == kMonitor)) {
        ++covered;
      }
    }
    if (children) XFree(children);
    return covered;
  }

  Child saver_;
};

TEST_F(TwoMonitors, LumiweaveIsWholeAndCentredOnEachMonitor) {
  StartSaver("loomer");
  if (HasFatalFailure()) return;
  // Trails on both, once the desktop's picture is cleared away.
  std::this_thread::sleep_for(1500ms);
  auto trails = [](const RgbImage& shot, int left) {
    int lit = LitPixels(shot, left, 0, left + kMonitor, kHeight);
    return lit > 300 && lit < kMonitor * kHeight / 3;
  };
  RgbImage shot;
  ASSERT_TRUE(Eventually(
      [&] {
        shot = Screenshot();
        return trails(shot, 0) && trails(shot, kMonitor);
      },
      8000))
      << "a monitor shows no trails";
  Keep(shot, "lumiweave");
  for (int monitor : {0, 1}) {
    SCOPED_TRACE(monitor ? "right" : "left");
    LitArea lit = LitCentre(shot, monitor * kMonitor, kMonitor);
    // The trails turn about the monitor's centre.
    EXPECT_NEAR(lit.x, kMonitor / 2.0, kMonitor / 8.0);
    EXPECT_NEAR(lit.y, kHeight / 2.0, kHeight / 8.0);
  }
  EXPECT_TRUE(saver_.Running()) << saver_.errors();
}

TEST_F(TwoMonitors, ThePromptComesUpOnThePrimaryMonitor) {
  StartSaver("sludger", "[ScreenSaver]\nPassword=" + Stored("hunter2") +
                            "\n[ScreenSaver.Dripfall]\nPWProtected=1\n");
  if (HasFatalFailure()) return;
  std::this_thread::sleep_for(300ms);
  Xdotool("key a");
  auto grey = [](const RgbImage& shot, int left) {
    return PixelsOfColour(shot, kDialogGrey, left, 0, left + kMonitor, kHeight);
  };
  bool up = Eventually([&] { return grey(Screenshot(), 0) > kMonitor * kHeight / 10; });
  Keep(Screenshot(), "asked");
  ASSERT_TRUE(up) << "no prompt on the primary monitor; " << saver_.errors();
  RgbImage shot = Screenshot();
  Keep(shot, "prompt");
  EXPECT_LT(grey(shot, kMonitor), 100) << "a prompt on the other monitor";
  Xdotool("type hunter2");
  Xdotool("key Return");
  ASSERT_TRUE(saver_.Wait(3000)) << "the right password did not end it";
  EXPECT_EQ(saver_.status(), 0) << saver_.errors();
  EXPECT_TRUE(Eventually([&] { return CoveredMonitors() == 0; }, 2000))
      << "a copy stayed on a monitor";
}

TEST_F(TwoMonitors, InputEndsTheSaverOnBothMonitors) {
  struct Case {
    const char* what;
    std::vector<std::string> input;
  };
  // The pointer starts on the other monitor; the saver holds it on the
  // primary one, where a move ends it as on a single monitor (the first move
  // only tells where the pointer is).
  const Case cases[] = {
      {"a move", {"mousemove 300 100", "mousemove 250 140"}},
      {"a click", {"click 1"}},
      {"a key", {"key a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    XWarpPointer(display_, 0, DefaultRootWindow(display_), 0, 0, 0, 0, 600, 100);
    XSync(display_, False);
    StartSaver("sludger");
    if (HasFatalFailure()) return;
    std::this_thread::sleep_for(300ms);
    for (const std::string& input : c.input) {
      Xdotool(input);
      std::this_thread::sleep_for(150ms);
    }
    ASSERT_TRUE(saver_.Wait(3000)) << "still running";
    EXPECT_EQ(saver_.status(), 0) << saver_.errors();
    EXPECT_TRUE(Eventually([&] { return CoveredMonitors() == 0; }, 2000))
        << "a copy stayed on a monitor";
  }
}

}  // namespace
}  // namespace w16::testing
