// What a command line asks for, decided once, as it shows on an X server: a
// line with a word the saver does not take opens the configure dialog in an
// ordinary window (no full-screen window, nothing held), and a hosted run
// refuses such a word instead of drawing a dialog into the host's window.
#include <gtest/gtest.h>

// After gtest, whose names Xlib's macros (None, Bool) would break.
#include <X11/Xlib.h>

#include "e2e/x11_program_fixture.h"

namespace w16::testing {
namespace {

constexpr int kWidth = 640, kHeight = 480;

class RunModeOnX11 : public X11ProgramTest {
 protected:
  static void SetUpTestSuite() { StartServer(kWidth, kHeight); }

  // A viewable window of another client that a window manager would manage.
  bool OrdinaryWindowShown() {
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
      return false;
    bool shown = false;
    for (unsigned int i = 0; i < count && !shown; ++i) {
      XWindowAttributes a;
      shown = XGetWindowAttributes(display_, children[i], &a) && a.map_state == IsViewable &&
              !a.override_redirect;
    }
    if (children) XFree(children);
    return shown;
  }
};

TEST_F(RunModeOnX11, AnUnknownWordAfterTheSwitchOpensTheConfigureWindow) {
  for (const char* word : {"--sped", "--other"}) {
    SCOPED_TRACE(word);
    Child program;
    ASSERT_TRUE(
        program.Start(W16_BUILD_DIR "/sludger", {"/s", word, "10"}, Environment({"W16_RUN=4s"})))
        << program.errors();
    bool fullScreen = false;
    bool ordinary = Eventually([&] {
      fullScreen = fullScreen || ForeignWindowShown();
      return OrdinaryWindowShown() || fullScreen || !program.Running();
    });
    EXPECT_FALSE(fullScreen) << "a full-screen window came up";
    EXPECT_TRUE(ordinary && !fullScreen) << "no configure window: " << program.errors();
    program.Kill();
  }
}

TEST_F(RunModeOnX11, AHostedRunRefusesWhatItDoesNotTake) {
  unsigned long window = MakeWindow(320, 240);
  const std::string id = std::to_string(window);
  const struct {
    std::vector<std::string> args;
    const char* named;  // in the message
  } cases[] = {
      {{"-window-id", id, "--bogus"}, "'--bogus'"},
      {{"-window-id", id, "-foo"}, "'-foo'"},
      {{"-window-id", id, "--speed", "abc"}, "'abc'"},
      {{"-window-id", id, "--speed=abc"}, "'abc'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named);
    ChildRun run = RunChild(W16_BUILD_DIR "/loomer", c.args, Environment({"W16_RUN=3s"}), 10000);
    EXPECT_EQ(run.status, 2) << run.errors;
    EXPECT_NE(run.errors.find(c.named), std::string::npos) << run.errors;
  }
  // What it does take, it runs.
  ChildRun run = RunChild(W16_BUILD_DIR "/loomer", {"-window-id", id, "--speed", "20", "/s"},
                          Environment({"W16_RUN=1s"}), 10000);
  EXPECT_EQ(run.status, 124) << run.errors;
}

}  // namespace
}  // namespace w16::testing
