// The saver among a sway session's idle manager and locker: swayidle starts
// it when the desktop is idle, its later timeouts still come while the saver
// runs (the saver holds no idle inhibitor), and input ends it; a saver started
// while swaylock is up neither shows over the lock nor takes its input.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "support/run_program.h"
#include "support/temp_folder.h"
#include "support/wayland/sway.h"
#include "support/wayland/virtual_input.h"
#include "support/xvfb.h"

namespace w16::testing {
namespace {

using namespace std::chrono_literals;

constexpr int kWidth = 320, kHeight = 240;
// swaylock gets the lock colour as the text "102030" in its arguments, so the two must change
// together.
constexpr uint32_t kBackground = 0x204060, kLockColour = 0x102030;

// Counts exact matches only. Each pixel is three bytes, red first, so the bytes 20 40 60 (hex)
// make 0x204060.
int PixelsOf(const RgbImage& shot, uint32_t colour) {
  int n = 0;
  for (size_t i = 0; i + 2 < shot.rgb.size(); i += 3)
    n += (uint32_t{shot.rgb[i]} << 16 | uint32_t{shot.rgb[i + 1]} << 8 | shot.rgb[i + 2]) == colour;
  return n;
}

// Polls every 30 ms. The deadline is tested only between calls, so a slow condition, such as one
// taking a screenshot, can run past ms.
bool Eventually(const std::function<bool()>& condition, int ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(30ms);
  }
  // One last look catches a condition that came true during the final sleep, and means it is
  // evaluated at least once even when ms is 0.
  return condition();
}

class SessionOnSway : public TempFolderTest {
 protected:
  // One compositor serves every test in the suite. The result of starting it is only kept here;
  // SetUp turns it into a skip or a failure for each test.
  static void SetUpTestSuite() {
    sway_ = new Sway({{kWidth, kHeight, kBackground}});
    started_ = sway_->Start();
  }
  static void TearDownTestSuite() {
    delete sway_;
    sway_ = nullptr;
  }
  // A skip or failed assertion returns at once, so the temp folder and input_ may never have been
  // set up when TearDown runs.
  void SetUp() override {
    if (started_ == Sway::Started::NotInstalled)
      GTEST_SKIP() << "SKIPPED: " << sway_->error() << " (sway, grim)";
    ASSERT_EQ(started_, Sway::Started::Yes) << sway_->error();
    TempFolderTest::SetUp();
    std::string error;
    input_ = std::make_unique<VirtualInput>();
    ASSERT_TRUE(input_->Connect(sway_->Environment(), kWidth, kHeight, &error)) << error;
    input_->MoveTo(kWidth - 1, kHeight - 1);
  }
  // googletest calls this even after SetUp skipped, hence the same test of started_ before the
  // base class cleans up. input_ may still be null, which reset() accepts.
  void TearDown() override {
    input_.reset();
    if (started_ == Sway::Started::Yes) TempFolderTest::TearDown();
  }
  std::vector<std::string> Environment() const {
    std::vector<std::string> env = sway_->Environment();
    env.push_back("W16_PROFILE_DIR=" + Path(""));
    env.push_back("HOME=" + Path(""));
    return env;
  }
  RgbImage Screenshot() { return sway_->Screenshot(Path("shot.png")); }
  // Lumiweave's black covers the desktop.
  bool Covered() { return PixelsOf(Screenshot(), kBackground) < kWidth * kHeight / 10; }

  static Sway* sway_;
  static Sway::Started started_;
  std::unique_ptr<VirtualInput> input_;
};

Sway* SessionOnSway::sway_ = nullptr;
Sway::Started SessionOnSway::started_ = Sway::Started::Failed;

TEST_F(SessionOnSway, SwayidleStartsTheSaverItsLaterTimeoutStillComesAndAKeyEndsIt) {
  if (!CommandExists("swayidle")) GTEST_SKIP() << "SKIPPED: swayidle is not installed";
  std::string marker = Path("later");
  Child idle;
  // Both timeouts count from the last input, so the marker is due about one second after the saver
  // is started.
  ASSERT_TRUE(idle.Start(
      "/usr/bin/swayidle",
      {"timeout", "1", std::string(W16_BUILD_DIR "/loomer /s"), "timeout", "2", "touch " + marker},
      Environment()))
      << idle.errors();
  // Also stops waiting if swayidle exits; the later checks tell the two outcomes apart. Covered()
  // needs fewer than 7680 of the 76800 pixels in the background colour.
  ASSERT_TRUE(Eventually([&] { return Covered() || !idle.Running(); }, 4000))
      << "swayidle started no saver; " << idle.errors();
  // The later timeout comes while the saver runs: no inhibitor holds it off.
  EXPECT_TRUE(Eventually([&] { return std::filesystem::exists(marker); }, 3000))
      << "the later timeout never came";
  EXPECT_TRUE(Covered()) << "the saver ended by itself";
  input_->Type("a");
  // Gone before swayidle's first timeout could start it again.
  EXPECT_TRUE(Eventually([&] { return !Covered(); }, 900)) << "a key did not end the saver";
  EXPECT_TRUE(idle.Running()) << idle.errors();
  idle.Signal(SIGTERM);
  idle.Wait(2000);
}

TEST_F(SessionOnSway, ASaverStartedUnderSwaylockNeitherShowsNorTakesItsInput) {
  if (!CommandExists("swaylock")) GTEST_SKIP() << "SKIPPED: swaylock is not installed";
  Child lock;
  ASSERT_TRUE(
      lock.Start("/usr/bin/swaylock", {"-c", "102030", "--no-unlock-indicator"}, Environment()))
      << lock.errors();
  // The saver must start only once the lock fills the whole output, all 76800 pixels.
  ASSERT_TRUE(
      Eventually([&] { return PixelsOf(Screenshot(), kLockColour) == kWidth * kHeight; }, 3000))
      << "swaylock did not lock; " << lock.errors();
  Child saver;
  ASSERT_TRUE(saver.Start(W16_BUILD_DIR "/loomer", {"/s"}, Environment())) << saver.errors();
  // A fixed wait, because success here is that nothing visible changes, which leaves no condition
  // to poll.
  std::this_thread::sleep_for(800ms);
  input_->Type("a");
  input_->MoveTo(10, 10);
  // A jump of 90 pixels on each axis, so there is real movement even if the first position only
  // sets a starting point.
  input_->MoveTo(100, 100);
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(saver.Running()) << "the lock's input reached the saver; " << saver.errors();
  EXPECT_EQ(PixelsOf(Screenshot(), kLockColour), kWidth * kHeight)
      << "the saver shows over the lock";
  saver.Signal(SIGTERM);
  EXPECT_TRUE(saver.Wait(3000));
  // Leaves the compositor time to redraw, so the checks below see the screen without the saver.
  std::this_thread::sleep_for(200ms);
  EXPECT_TRUE(lock.Running()) << "the lock ended: " << lock.errors();
  EXPECT_EQ(PixelsOf(Screenshot(), kLockColour), kWidth * kHeight) << "the lock is gone";
  lock.Kill();
}

}  // namespace
}  // namespace w16::testing
