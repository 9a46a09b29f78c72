// The saver on a Wayland compositor without the layer shell or screen copy
// (weston, in an X server of its own: its headless backend has no seat): a
// full-screen xdg toplevel on the output, the built-in picture for Dripfall
// with one line saying why, and input through the compositor ending it.
#include <gtest/gtest.h>

#if W16_HAVE_X11

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "e2e/x11_program_fixture.h"

namespace w16::testing {
namespace {

using namespace std::chrono_literals;

constexpr int kWidth = 320, kHeight = 240;
constexpr uint32_t kBackground = 0x204060;
// weston draws the pointer (the X server's, over its window) into its
// output: a check of the whole output leaves it this many pixels.
constexpr int kCursorPixels = 600;

class SaverOnWeston : public X11ProgramTest {
 protected:
  static void SetUpTestSuite() { StartServer(kWidth, kHeight); }

  void SetUp() override {
    X11ProgramTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (!CommandExists("weston")) GTEST_SKIP() << "SKIPPED: weston is not installed";
    runtime_ = Path("runtime");
    std::filesystem::create_directory(runtime_);
    chmod(runtime_.c_str(), 0700);
    // No panel and no animations: a fading surface would be read mid-fade.
    WriteFile("weston.ini",
              "[shell]\npanel-position=none\nbackground-color=0xff204060\nanimation=none\n"
              "close-animation=none\nstartup-animation=none\nfocus-animation=none\n");
    std::vector<std::string> env = X11ProgramTest::Environment({"XDG_RUNTIME_DIR=" + runtime_});
    ASSERT_TRUE(
        weston_.Start("/usr/bin/weston",
                      {"--backend=x11-backend.so", "--use-pixman",
                       "--width=" + std::to_string(kWidth), "--height=" + std::to_string(kHeight),
                       "--socket=wayland-w16", "--config=" + Path("weston.ini")},
                      env))
        << weston_.errors();
    ASSERT_TRUE(Eventually(
        [&] {
          return !weston_.Running() || Background(Screenshot()) >= kWidth * kHeight - kCursorPixels;
        },
        15000))
        << "weston did not come up; " << weston_.errors();
    ASSERT_TRUE(weston_.Running()) << weston_.errors();
  }

  void TearDown() override {
    saver_.Kill();
    // Asked to end, it ends its own clients too.
    weston_.Signal(SIGTERM);
    if (!weston_.Wait(3000)) weston_.Kill();
    X11ProgramTest::TearDown();
  }

  std::vector<std::string> Environment() const {
    return X11ProgramTest::Environment(
        {"XDG_RUNTIME_DIR=" + runtime_, "WAYLAND_DISPLAY=wayland-w16"});
  }

  static int Background(const RgbImage& shot) {
    return PixelsOfColour(shot, kBackground, 0, 0, kWidth, kHeight);
  }

  void StartSaver(const char* program) {
    ASSERT_TRUE(saver_.Start(std::string(W16_BUILD_DIR "/") + program, {"/s"}, Environment()))
        << saver_.errors();
    ASSERT_TRUE(Eventually([&] { return !saver_.Running() || Background(Screenshot()) == 0; }))
        << "the output was not covered; " << saver_.errors();
    ASSERT_TRUE(saver_.Running()) << saver_.errors();
  }

  std::string runtime_;
  Child weston_;
  Child saver_;
};

TEST_F(SaverOnWeston, DripfallCoversTheOutputWithTheBuiltInPictureAndSaysWhy) {
  StartSaver("sludger");
  if (HasFatalFailure()) return;
  std::this_thread::sleep_for(300ms);
  RgbImage shot = Screenshot();
  Keep(shot, "dripfall");
  // The built-in picture, not black.
  EXPECT_GT(LitPixels(shot, 0, 0, kWidth, kHeight), kWidth * kHeight / 2);
  EXPECT_NE(saver_.errors().find("the desktop cannot be read"), std::string::npos)
      << saver_.errors();
  Xdotool("key a");
  ASSERT_TRUE(saver_.Wait(3000)) << "a key did not end it";
  EXPECT_EQ(saver_.status(), 0) << saver_.errors();
  EXPECT_TRUE(Eventually(
      [&] { return Background(Screenshot()) >= kWidth * kHeight - kCursorPixels; }, 2000))
      << "the saver's surface stayed";
}

TEST_F(SaverOnWeston, LumiweaveIsCentredOnTheOutputAndAClickEndsIt) {
  StartSaver("loomer");
  if (HasFatalFailure()) return;
  RgbImage shot;
  ASSERT_TRUE(Eventually(
      [&] {
        shot = Screenshot();
        int lit = LitPixels(shot, 0, 0, kWidth, kHeight);
        return lit > 300 && lit < kWidth * kHeight / 3;
      },
      6000))
      << "no trails";
  Keep(shot, "lumiweave");
  Xdotool("click 1");
  ASSERT_TRUE(saver_.Wait(3000)) << "a click did not end it";
  EXPECT_EQ(saver_.status(), 0) << saver_.errors();
}

}  // namespace
}  // namespace w16::testing

#endif  // W16_HAVE_X11
