// Copies of one saver side by side, as hosts start them: one per monitor,
// or one in the settings program's preview while the daemon runs another.
// Hosted copies draw into windows of their own and never stand in each
// other's way; a second full-screen copy still ends at once.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <thread>

#include "e2e/x11_program_fixture.h"
#include "picture/snapshot_png.h"

namespace w16::testing {
namespace {

using namespace std::chrono_literals;

constexpr int kWidth = 640, kHeight = 480;

std::string Hex(unsigned long window) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%lx", window);
  return text;
}

// A picture with no black in it, so a hosted Dripfall shows it lit whatever
// the desktop under its window holds.
RgbImage Orange(int width, int height) {
  RgbImage image{width, height, std::vector<uint8_t>(size_t(width) * height * 3)};
  for (size_t i = 0; i < image.rgb.size(); i += 3) image.rgb[i] = 255, image.rgb[i + 1] = 128;
  return image;
}

class HostedCopies : public X11ProgramTest {
 protected:
  static void SetUpTestSuite() { StartServer(kWidth, kHeight); }

  void SetUp() override {
    X11ProgramTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    std::string error;
    ASSERT_TRUE(WritePng(Path("orange.png"), Orange(320, 240), &error)) << error;
  }

  std::vector<std::string> Settings() const {
    return Environment({"W16_PICTURE=" + Path("orange.png")});
  }

  // Starts a copy hosted in the window (-window-id, or -root with the
  // window in XSCREENSAVER_WINDOW).
  void StartHosted(Child& copy, const std::string& program, unsigned long window, bool byRoot) {
    std::vector<std::string> env = Settings();
    if (byRoot) env.push_back("XSCREENSAVER_WINDOW=" + Hex(window));
    std::vector<std::string> args = byRoot ? std::vector<std::string>{"-root"}
                                           : std::vector<std::string>{"-window-id", Hex(window)};
    ASSERT_TRUE(copy.Start(std::string(W16_BUILD_DIR "/") + program, args, env)) << copy.errors();
  }

  // True once the window shows something lit while the copy runs.
  bool Draws(Child& copy, unsigned long window) {
    return Eventually([&] {
             return LitPixels(Screenshot(window), 0, 0, 320, 240) > 1000 || !copy.Running();
           }) &&
           copy.Running();
  }
};

struct Pair {
  const char* program;
  bool secondByRoot;  // the second copy named by XSCREENSAVER_WINDOW
};

TEST_F(HostedCopies, TwoCopiesOfOneSaverBothDraw) {
  for (const Pair& pair : {Pair{"sludger", false}, Pair{"loomer", false}, Pair{"sludger", true},
                           Pair{"loomer", true}}) {
    SCOPED_TRACE(std::string(pair.program) +
                 (pair.secondByRoot ? ", second by -root" : ", both by -window-id"));
    unsigned long left = MakeWindow(320, 240);
    unsigned long right = MakeWindow(320, 240);
    MoveWindow(right, 320, 0);
    Child first, second;
    StartHosted(first, pair.program, left, false);
    ASSERT_TRUE(Draws(first, left))
        << "the first copy ended with " << first.status() << ": " << first.errors();
    StartHosted(second, pair.program, right, pair.secondByRoot);
    EXPECT_TRUE(Draws(second, right))
        << "the second copy ended with " << second.status() << ": " << second.errors();
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(first.Running()) << "the first copy ended with " << first.status();
    EXPECT_TRUE(second.Running()) << "the second copy ended with " << second.status();
    DestroyWindow(left);
    DestroyWindow(right);
  }
}

// The daemon's copy while the user's full-screen one runs, and the other way
// round: the full-screen copy takes its lock, the hosted one ignores it.
TEST_F(HostedCopies, AHostedCopyRunsBesideAFullScreenOne) {
  Child fullScreen, hosted;
  ASSERT_TRUE(fullScreen.Start(W16_BUILD_DIR "/sludger", {"/s"}, Settings()))
      << fullScreen.errors();
  ASSERT_TRUE(Eventually([&] { return ForeignWindowShown() || !fullScreen.Running(); }))
      << "no full-screen window";
  ASSERT_TRUE(fullScreen.Running()) << fullScreen.errors();
  unsigned long window = MakeWindow(320, 240);
  StartHosted(hosted, "sludger", window, false);
  // The full-screen copy stays above the host's window, which shows what the
  // hosted copy drew once the full-screen one has gone.
  std::this_thread::sleep_for(800ms);
  EXPECT_TRUE(hosted.Running()) << "the hosted copy ended with " << hosted.status() << ": "
                                << hosted.errors();
  EXPECT_TRUE(fullScreen.Running()) << "the full-screen copy ended with " << fullScreen.status();
  fullScreen.Kill();
  EXPECT_TRUE(Draws(hosted, window))
      << "the hosted copy ended with " << hosted.status() << ": " << hosted.errors();
}

TEST_F(HostedCopies, ASecondFullScreenCopyStillEndsAtOnce) {
  unsigned long window = MakeWindow(320, 240);
  Child hosted, first, second;
  // A hosted copy takes no lock, so it does not count as the running one.
  StartHosted(hosted, "sludger", window, false);
  ASSERT_TRUE(Draws(hosted, window)) << hosted.errors();
  ASSERT_TRUE(first.Start(W16_BUILD_DIR "/sludger", {"/s"}, Settings())) << first.errors();
  ASSERT_TRUE(Eventually([&] { return ForeignWindowShown() || !first.Running(); }))
      << "no full-screen window";
  ASSERT_TRUE(first.Running()) << "the first full-screen copy ended with " << first.status() << ": "
                               << first.errors();

  ASSERT_TRUE(second.Start(W16_BUILD_DIR "/sludger", {"/s"}, Settings())) << second.errors();
  ASSERT_TRUE(second.Wait(3000)) << "the second full-screen copy kept running";
  EXPECT_EQ(second.status(), 0) << second.errors();
  EXPECT_TRUE(first.Running());
}

}  // namespace
}  // namespace w16::testing
