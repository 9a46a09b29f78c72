// The full-screen saver on an X server with other programs about: it holds
// the keyboard and pointer or does not start, takes back a hold it lost,
// and stays above windows that appear after it.
#include <gtest/gtest.h>

// After gtest, whose names Xlib's macros (None, Bool) would break.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <thread>

#include "e2e/x11_program_fixture.h"

namespace w16::testing {
namespace {

using namespace std::chrono_literals;

constexpr int kWidth = 320, kHeight = 240;
constexpr int kNoHold = 4;  // the exit status of a saver that cannot hold the input

class StayOnTop : public X11ProgramTest {
 protected:
  static void SetUpTestSuite() { StartServer(kWidth, kHeight); }

  void TearDown() override {
    if (display_) {
      XUngrabKeyboard(display_, CurrentTime);
      XUngrabPointer(display_, CurrentTime);
      XSync(display_, False);
    }
    X11ProgramTest::TearDown();
  }

  void Start(Child& child, const std::string& program) {
    ASSERT_TRUE(child.Start(std::string(W16_BUILD_DIR "/") + program, {"/s"}, Environment()))
        << child.errors();
  }
  void StartShown(Child& child, const std::string& program) {
    Start(child, program);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Eventually([&] { return ForeignWindowShown() || !child.Running(); }))
        << "no full-screen window";
    ASSERT_TRUE(child.Running()) << "it ended with " << child.status() << ": " << child.errors();
  }

  // This client takes the keyboard and the pointer, as an open menu does.
  void HoldInput() {
    Window w = MakeWindow(40, 40);
    ASSERT_EQ(XGrabKeyboard(display_, w, True, GrabModeAsync, GrabModeAsync, CurrentTime),
              GrabSuccess);
    ASSERT_EQ(XGrabPointer(display_, w, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, 0, 0,
                           CurrentTime),
              GrabSuccess);
    XSync(display_, False);
  }
  void ReleaseInput() {
    XUngrabKeyboard(display_, CurrentTime);
    XUngrabPointer(display_, CurrentTime);
    XSync(display_, False);
  }

  // True when another client holds both: this one's grabs are refused.
  bool SomebodyElseHoldsInput() {
    Window root = DefaultRootWindow(display_);
    int keyboard = XGrabKeyboard(display_, root, True, GrabModeAsync, GrabModeAsync, CurrentTime);
    int pointer = XGrabPointer(display_, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                               0, 0, CurrentTime);
    ReleaseInput();
    return keyboard == AlreadyGrabbed && pointer == AlreadyGrabbed;
  }

  // The viewable override-redirect window of another client, or 0.
  Window SaverWindow() {
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
      return 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
      XWindowAttributes a;
      if (XGetWindowAttributes(display_, children[i], &a) && a.map_state == IsViewable &&
          a.override_redirect && a.width == kWidth)
        found = children[i];
    }
    if (children) XFree(children);
    return found;
  }
};

TEST_F(StayOnTop, ASaverThatCannotHoldTheInputDoesNotStart) {
  HoldInput();
  if (HasFatalFailure()) return;
  Child saver;
  Start(saver, "sludger");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(saver.Wait(15000)) << "it runs without holding the keyboard and pointer";
  EXPECT_EQ(saver.status(), kNoHold) << saver.errors();
  EXPECT_NE(saver.errors().find("cannot take hold of the keyboard and pointer"), std::string::npos)
      << saver.errors();
  EXPECT_FALSE(ForeignWindowShown()) << "its window stayed";
}

// A second saver started while one runs: the first holds the input, and
// the second says whose window is on top.
TEST_F(StayOnTop, ASecondSaverNamesTheFirst) {
  Child first, second;
  StartShown(first, "loomer");
  if (HasFatalFailure()) return;
  Start(second, "sludger");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(second.Wait(15000)) << "the second saver runs holding nothing";
  EXPECT_EQ(second.status(), kNoHold) << second.errors();
  EXPECT_NE(second.errors().find("'loomer' (process "), std::string::npos) << second.errors();
  EXPECT_TRUE(first.Running());
  EXPECT_TRUE(SomebodyElseHoldsInput()) << "the first saver lost its hold";
}

TEST_F(StayOnTop, AHoldGivenUpWithinSecondsIsTaken) {
  HoldInput();
  if (HasFatalFailure()) return;
  Child saver;
  Start(saver, "sludger");
  if (HasFatalFailure()) return;
  std::this_thread::sleep_for(1500ms);
  ReleaseInput();
  ASSERT_TRUE(Eventually([&] { return SomebodyElseHoldsInput() || !saver.Running(); }, 5000))
      << "the saver never took the keyboard and pointer: " << saver.errors();
  EXPECT_TRUE(saver.Running()) << saver.status() << ": " << saver.errors();
}

// Unmapping the window drops the saver's hold in the server: the saver
// notices, shows its window again and holds the input again.
TEST_F(StayOnTop, ALostHoldIsTakenBack) {
  Child saver;
  StartShown(saver, "sludger");
  if (HasFatalFailure()) return;
  Window window = SaverWindow();
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(Eventually([&] { return SomebodyElseHoldsInput(); }));
  XUnmapWindow(display_, window);
  XSync(display_, False);
  EXPECT_TRUE(Eventually([&] { return SaverWindow() == window && SomebodyElseHoldsInput(); }))
      << "the hold was not taken back: " << saver.errors();
  EXPECT_NE(saver.errors().find("lost hold"), std::string::npos) << saver.errors();
  EXPECT_TRUE(saver.Running());
}

// Another program's override-redirect window mapped after the saver
// started: the window manager cannot stack it, so the saver raises itself.
TEST_F(StayOnTop, AWindowMappedLaterDoesNotStayAbove) {
  Child saver;
  StartShown(saver, "sludger");
  if (HasFatalFailure()) return;
  constexpr uint32_t kMagenta = 0xFF00FF;
  XSetWindowAttributes a{};
  a.override_redirect = True;
  a.background_pixel = kMagenta;
  Window popup =
      XCreateWindow(display_, DefaultRootWindow(display_), 20, 20, 100, 80, 0, CopyFromParent,
                    InputOutput, nullptr, CWOverrideRedirect | CWBackPixel, &a);
  XMapRaised(display_, popup);
  XSync(display_, False);
  auto covered = [&] { return PixelsOfColour(Screenshot(), kMagenta, 0, 0, kWidth, kHeight); };
  EXPECT_TRUE(Eventually([&] { return covered() == 0; }, 3000)) << "the window stays above";
  std::this_thread::sleep_for(300ms);
  RgbImage shot = Screenshot();
  Keep(shot, "after");
  EXPECT_EQ(PixelsOfColour(shot, kMagenta, 0, 0, kWidth, kHeight), 0);
  XDestroyWindow(display_, popup);
  EXPECT_TRUE(saver.Running());
}

}  // namespace
}  // namespace w16::testing
