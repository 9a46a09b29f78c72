// Lumiweave hosted by a screen saver host on an X server: it draws into the
// window it is given (by -window-id, or -root with XSCREENSAVER_WINDOW),
// follows that window's size, leaves input to the host, and ends quietly
// when told to or when the window goes.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdio>
#include <thread>

#include "e2e/x11_program_fixture.h"

namespace w16::testing {
namespace {

using namespace std::chrono_literals;

class LumiweaveHosted : public X11ProgramTest {
 protected:
  static void SetUpTestSuite() { StartServer(640, 480); }

  void SetUp() override {
    X11ProgramTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    window_ = MakeWindow(320, 240);
  }

  static std::string Hex(unsigned long window) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", window);
    return text;
  }

  void Start(const std::vector<std::string>& arguments,
             const std::vector<std::string>& settings = {}) {
    ASSERT_TRUE(saver_.Start(W16_BUILD_DIR "/loomer", arguments, Environment(settings)))
        << saver_.errors();
  }

  // Lit pixels of the window inside the rectangle, once some show there.
  bool Draws(int left, int top, int right, int bottom, int ms = 5000) {
    return Eventually(
               [&] {
                 return LitPixels(Screenshot(window_), left, top, right, bottom) > 20 ||
                        !saver_.Running();
               },
               ms) &&
           saver_.Running();
  }

  unsigned long window_ = 0;
  Child saver_;
};

TEST_F(LumiweaveHosted, DrawsIntoTheGivenWindowAndFollowsItsSize) {
  Start({"-window-id", Hex(window_)});
  ASSERT_TRUE(Draws(0, 0, 320, 240))
      << "nothing drawn; ended with " << saver_.status() << ": " << saver_.errors();

  ResizeWindow(window_, 400, 300);
  // The trails reach the new right and bottom edges.
  bool grew = Eventually([&] {
    RgbImage shot = Screenshot(window_);
    return LitPixels(shot, 320, 0, 400, 300) + LitPixels(shot, 0, 240, 320, 300) > 20;
  });
  Keep(Screenshot(window_), "resized");
  EXPECT_TRUE(grew) << "nothing drawn beyond the old size";
  EXPECT_TRUE(saver_.Running()) << "ended with " << saver_.status() << ": " << saver_.errors();
}

TEST_F(LumiweaveHosted, LeavesInputToTheHostAndEndsOnSigterm) {
  Start({"-window-id", Hex(window_)}, {"W16_SNAPSHOT=" + Path("last.png")});
  ASSERT_TRUE(Draws(0, 0, 320, 240)) << saver_.errors();
  Xdotool("mousemove 100 100");
  Xdotool("mousemove 200 150");
  Xdotool("key a");
  Xdotool("click 1");
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(saver_.Running()) << "input ended it with " << saver_.status();

  saver_.Signal(SIGTERM);
  ASSERT_TRUE(saver_.Wait(1000)) << "still running a second after SIGTERM";
  // Ended by the signal after cleaning up, as a host expects of its hacks.
  EXPECT_EQ(saver_.status(), 128 + SIGTERM) << saver_.errors();
  EXPECT_EQ(saver_.errors(), "");
  EXPECT_TRUE(std::filesystem::exists(Path("last.png"))) << "it did not clean up before ending";
}

TEST_F(LumiweaveHosted, FpsShowsAReadoutInTheBottomLeftCorner) {
  // Readout: the corner's pure white text on black; the saver's trails are
  // never pure white there for long.
  auto readoutPixels = [&](const RgbImage& shot) {
    return PixelsOfColour(shot, 0xFFFFFF, 0, 216, 80, 240);
  };
  Start({"-window-id", Hex(window_), "-fps"});
  ASSERT_TRUE(Draws(0, 0, 320, 240)) << saver_.errors();
  bool shown = Eventually([&] { return readoutPixels(Screenshot(window_)) > 20; });
  RgbImage shot = Screenshot(window_);
  Keep(shot, "fps");
  EXPECT_TRUE(shown) << "no readout in the corner";
  EXPECT_EQ(PixelsOfColour(shot, 0xFFFFFF, 80, 0, 320, 216), 0) << "white outside the corner";
  EXPECT_TRUE(saver_.Running()) << saver_.errors();

  saver_.Kill();
  Start({"-window-id", Hex(window_)});
  ASSERT_TRUE(Draws(0, 0, 320, 240)) << saver_.errors();
  std::this_thread::sleep_for(700ms);
  EXPECT_LT(readoutPixels(Screenshot(window_)), 5) << "a readout without -fps";
}

TEST_F(LumiweaveHosted, RootMeansTheWindowTheHostNames) {
  Start({"-root"}, {"XSCREENSAVER_WINDOW=" + Hex(window_)});
  EXPECT_TRUE(Draws(0, 0, 320, 240)) << "nothing drawn; " << saver_.errors();
  // The desktop around the window is the host's.
  EXPECT_EQ(LitPixels(Screenshot(), 320, 0, 640, 480), 0);
}

TEST_F(LumiweaveHosted, EndsQuietlyWhenTheWindowGoes) {
  Start({"-window-id", Hex(window_)});
  ASSERT_TRUE(Draws(0, 0, 320, 240)) << saver_.errors();
  DestroyWindow(window_);
  ASSERT_TRUE(saver_.Wait(3000)) << "still running 3 s after its window went";
  EXPECT_EQ(saver_.status(), 0);
  EXPECT_EQ(saver_.errors(), "");
}

}  // namespace
}  // namespace w16::testing
