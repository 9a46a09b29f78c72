// The full-screen savers on a Wayland compositor (a private headless sway of
// two outputs side by side), as a sway user meets them: each output covered by
// a whole saver of its own, Dripfall melting what the desktop showed, input
// on either output ending it, the password prompt on the primary output. The
// pixels are read back from the compositor (grim), input goes through the
// compositor's seat (a virtual keyboard and pointer).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <thread>

#include "e2e/stored_password.h"
#include "picture/picture_load.h"
#include "picture/snapshot_png.h"
#include "support/run_program.h"
#include "support/screen_shots.h"
#include "support/temp_folder.h"
#include "support/wayland/sway.h"
#include "support/wayland/virtual_input.h"

namespace w16::testing {
namespace {

using namespace std::chrono_literals;

// Two outputs of 320 x 240; the left one is the primary (listed first).
constexpr int kOutput = 320, kHeight = 240, kWidth = 2 * kOutput;
constexpr uint32_t kLeftBackground = 0x204060, kRightBackground = 0x406020;
constexpr uint32_t kDialogGrey = 0xC0C0C0;
// The headless outputs draw the pointer in software, into what grim reads,
// whatever image a client sets: a check of a whole output leaves it this
// many pixels.
constexpr int kCursorPixels = 600;

int PixelsOf(const RgbImage& shot, uint32_t colour, int left, int right) {
  int n = 0;
  for (int y = 0; y < shot.height; ++y)
    for (int x = left; x < right && x < shot.width; ++x) n += Colour(shot, x, y) == colour;
  return n;
}

class SaverOnSway : public TempFolderTest {
 protected:
  static void SetUpTestSuite() {
    sway_ = new Sway({{kOutput, kHeight, kLeftBackground}, {kOutput, kHeight, kRightBackground}});
    started_ = sway_->Start();
  }
  static void TearDownTestSuite() {
    delete sway_;
    sway_ = nullptr;
  }

  void SetUp() override {
    if (started_ == Sway::Started::NotInstalled)
      GTEST_SKIP() << "SKIPPED: " << sway_->error() << " (sway, grim)";
    ASSERT_EQ(started_, Sway::Started::Yes) << sway_->error();
    TempFolderTest::SetUp();
    std::string error;
    input_ = std::make_unique<VirtualInput>();
    ASSERT_TRUE(input_->Connect(sway_->Environment(), kWidth, kHeight, &error)) << error;
    // The pointer starts in the bottom-right corner, where its image is
    // off the layout.
    input_->MoveTo(kWidth - 1, kHeight - 1);
  }

  void TearDown() override {
    if (HasFailure()) {
      // The last shot stays where it can be looked at.
      std::string kept =
          "/tmp/w16-wayland-" +
          std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".png";
      std::error_code ignored;
      std::filesystem::copy_file(Path("shot.png"), kept,
                                 std::filesystem::copy_options::overwrite_existing, ignored);
      std::printf("the last screenshot: %s\n", kept.c_str());
    }
    saver_.Kill();
    input_.reset();
    if (started_ == Sway::Started::Yes) TempFolderTest::TearDown();
  }

  std::vector<std::string> Environment(const std::vector<std::string>& extra = {}) const {
    std::vector<std::string> env = sway_->Environment();
    env.push_back("W16_PROFILE_DIR=" + Path(""));
    env.push_back("HOME=" + Path(""));
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
  }

  RgbImage Screenshot() { return sway_->Screenshot(Path("shot.png")); }

  // Polls the condition (every 30 ms) until it holds or ms pass.
  static bool Eventually(const std::function<bool()>& condition, int ms = 5000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
      if (condition()) return true;
      std::this_thread::sleep_for(30ms);
    }
    return condition();
  }

  // Neither output shows its background any more: the saver covers both.
  bool BothCovered(const RgbImage& shot) {
    return shot.width == kWidth && PixelsOf(shot, kLeftBackground, 0, kOutput) == 0 &&
           PixelsOf(shot, kRightBackground, kOutput, kWidth) == 0;
  }

  // Starts program /s and waits until both outputs are covered.
  void StartSaver(const char* program, const std::string& profile = "",
                  const std::vector<std::string>& extra = {}) {
    if (!profile.empty()) WriteFile("control.ini", profile);
    ASSERT_TRUE(saver_.Start(std::string(W16_BUILD_DIR "/") + program, {"/s"}, Environment(extra)))
        << saver_.errors();
    ASSERT_TRUE(Eventually([&] { return BothCovered(Screenshot()) || !saver_.Running(); }))
        << "the outputs were not covered; " << saver_.errors();
    ASSERT_TRUE(saver_.Running()) << "it ended with " << saver_.status() << ": " << saver_.errors();
  }

  void StartOnBands() {
    std::string error;
    ASSERT_TRUE(WritePng(Path("bands.png"), Bands(kOutput, kHeight), &error)) << error;
    StartSaver("sludger", "", {"W16_PICTURE=" + Path("bands.png")});
  }

  void ExpectEnds(const std::string& after) {
    ASSERT_TRUE(saver_.Wait(3000)) << "still running 3 s after " << after << saver_.errors();
    EXPECT_EQ(saver_.status(), 0) << after << "; " << saver_.errors();
    // Both copies are gone: the desktop shows again.
    EXPECT_TRUE(Eventually(
        [&] {
          RgbImage shot = Screenshot();
          return PixelsOf(shot, kLeftBackground, 0, kOutput) >= kOutput * kHeight - kCursorPixels &&
                 PixelsOf(shot, kRightBackground, kOutput, kWidth) >=
                     kOutput * kHeight - kCursorPixels;
        },
        2000))
        << "a copy stayed on an output after " << after;
  }

  static Sway* sway_;
  static Sway::Started started_;
  std::unique_ptr<VirtualInput> input_;
  Child saver_;
};

Sway* SaverOnSway::sway_ = nullptr;
Sway::Started SaverOnSway::started_ = Sway::Started::Failed;

TEST_F(SaverOnSway, LumiweaveIsWholeAndCentredOnEachOutput) {
  StartSaver("loomer");
  if (HasFatalFailure()) return;
  RgbImage shot;
  auto trails = [&](int left) {
    int lit = LitCentre(shot, left, kOutput).pixels;
    return lit > 300 && lit < kOutput * kHeight / 3;
  };
  ASSERT_TRUE(Eventually(
      [&] {
        shot = Screenshot();
        return trails(0) && trails(kOutput);
      },
      8000))
      << "an output shows no trails";
  for (int output : {0, 1}) {
    SCOPED_TRACE(output ? "right" : "left");
    LitArea lit = LitCentre(shot, output * kOutput, kOutput);
    EXPECT_NEAR(lit.x, kOutput / 2.0, kOutput / 8.0);
    EXPECT_NEAR(lit.y, kHeight / 2.0, kHeight / 8.0);
  }
  EXPECT_TRUE(saver_.Running()) << saver_.errors();
}

// Dripfall reads each output's picture through the compositor before it
// covers it: a solid colour each, which melting leaves as it is.
TEST_F(SaverOnSway, DripfallStartsFromWhatEachOutputShowed) {
  input_->MoveTo(kOutput + 200, 200);
  ASSERT_TRUE(saver_.Start(W16_BUILD_DIR "/sludger", {"/s"}, Environment())) << saver_.errors();
  std::this_thread::sleep_for(1200ms);
  ASSERT_TRUE(saver_.Running()) << saver_.errors();
  RgbImage shot = Screenshot();
  ASSERT_EQ(shot.width, kWidth);
  // Depth 8: the colours come through the 256-colour palette, close to the
  // desktop's; never the built-in picture, never black.
  for (auto [left, colour] : {std::pair{0, kLeftBackground}, {kOutput, kRightBackground}}) {
    SCOPED_TRACE(left ? "right" : "left");
    int close = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = left; x < left + kOutput; ++x) {
        uint32_t c = Colour(shot, x, y);
        int d = 0;
        for (int shift : {16, 8, 0})
          d = std::max(d, std::abs(int((c >> shift) & 0xFF) - int((colour >> shift) & 0xFF)));
        close += d <= 12;
      }
    }
    EXPECT_GE(close, kOutput * kHeight - kCursorPixels);
    EXPECT_LT(PixelsOf(shot, 0, left, left + kOutput), kCursorPixels) << "black, not the desktop";
  }
  EXPECT_EQ(saver_.errors(), "");
}

// The melt rotates strips of columns: every column shows the colours its
// picture column held, each as often, so the pixels are the picture's own.
TEST_F(SaverOnSway, TheMeltOnlyRotatesColumnsOnEachOutput) {
  StartOnBands();
  if (HasFatalFailure()) return;
  std::this_thread::sleep_for(2000ms);
  RgbImage shot = Screenshot();
  ASSERT_EQ(shot.width, kWidth);
  RgbImage picture = Bands(kOutput, kHeight);
  for (int left : {0, kOutput}) {
    SCOPED_TRACE(left ? "right" : "left");
    int worst = 0, moved = 0;
    for (int x = 0; x < kOutput; ++x) {
      std::map<uint32_t, int> count;
      for (int y = 0; y < kHeight; ++y) {
        ++count[Colour(picture, x, y)];
        --count[Colour(shot, left + x, y)];
        moved += Colour(picture, x, y) != Colour(shot, left + x, y);
      }
      int off = 0;
      for (const auto& [c, n] : count) off += n > 0 ? n : 0;
      worst = std::max(worst, off);
    }
    EXPECT_GT(moved, kOutput * kHeight / 50) << "the picture does not melt";
    EXPECT_LE(worst, 1) << "a column holds colours its picture column did not";
  }
}

// The copies a run forked, one per output, the primary first.
std::vector<pid_t> CopiesOf(pid_t parent) {
  std::ifstream in("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) +
                   "/children");
  std::vector<pid_t> copies;
  for (pid_t pid; in >> pid;) copies.push_back(pid);
  return copies;
}

bool Stopped(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t paren = stat.rfind(')');
  return paren != std::string::npos && paren + 2 < stat.size() && stat[paren + 2] == 'T';
}

int Differing(const RgbImage& a, int left, const RgbImage& b) {
  int n = 0;
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) n += Colour(a, left + x, y) != Colour(b, x, y);
  return n;
}

// What the compositor shows of the primary output is, pixel for pixel, the
// screen the saver ends with (W16_SNAPSHOT, written by the primary copy):
// the copies are stopped mid-run, the outputs read, and the run then ended.
TEST_F(SaverOnSway, ThePrimaryOutputShowsTheSaversScreenExactly) {
  const struct {
    const char* program;
    const char* profile;
  } cases[] = {
      {"loomer", ""},
      {"sludger", ""},
      // No melt: the smudge block drags the picture about from the start.
      {"sludger", "[ScreenSaver.Dripfall]\nMelt=0\n"},
      // No melt: the smudge block drags the picture about from the start.
  };
  std::string error;
  ASSERT_TRUE(WritePng(Path("bands.png"), Bands(kOutput, kHeight), &error)) << error;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.profile);
    input_->MoveTo(kWidth - 1, kHeight - 1);
    std::filesystem::remove(Path("last.png"));
    StartSaver(c.program, c.profile,
               {"W16_PICTURE=" + Path("bands.png"), "W16_SNAPSHOT=" + Path("last.png")});
    if (HasFatalFailure()) return;
    std::this_thread::sleep_for(700ms);
    std::vector<pid_t> copies = CopiesOf(saver_.pid());
    ASSERT_EQ(copies.size(), 2u) << "not a copy for each output";
    for (pid_t pid : copies) kill(pid, SIGSTOP);
    ASSERT_TRUE(Eventually([&] { return Stopped(copies[0]) && Stopped(copies[1]); }, 2000));
    // The last commit may still be on its way: read until two shots agree.
    RgbImage shot = Screenshot(), again;
    ASSERT_TRUE(Eventually(
        [&] {
          again = Screenshot();
          bool same = again.rgb == shot.rgb;
          shot = again;
          return same;
        },
        2000));
    // The copies have the signal waiting when they go on, before any timer
    // of theirs (the parent's forwarding of it could come later).
    for (pid_t pid : copies) kill(pid, SIGTERM);
    saver_.Signal(SIGTERM);
    for (pid_t pid : copies) kill(pid, SIGCONT);
    EXPECT_GT(kOutput * kHeight - PixelsOf(shot, 0, 0, kOutput), 300) << "nothing drawn yet";
    ASSERT_TRUE(saver_.Wait(3000)) << "still running 3 s after SIGTERM";
    RgbImage last;
    ASSERT_TRUE(LoadPicture(Path("last.png"), &last, &error)) << error;
    ASSERT_EQ(last.width, kOutput);
    ASSERT_EQ(last.height, kHeight);
    EXPECT_EQ(Differing(shot, 0, last), 0);
  }
}

// Each signal that asks a program to close ends the run by that signal,
// after cleaning up, as on every display.
TEST_F(SaverOnSway, EachEndingSignalEndsTheRunByIt) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    input_->MoveTo(kWidth - 1, kHeight - 1);
    std::filesystem::remove(Path("last.png"));
    StartSaver("loomer", "", {"W16_SNAPSHOT=" + Path("last.png")});
    if (HasFatalFailure()) return;
    std::vector<pid_t> copies = CopiesOf(saver_.pid());
    ASSERT_EQ(copies.size(), 2u);
    // Straight to the primary copy: it ends by the signal, and so the run.
    kill(copies[0], signal);
    ASSERT_TRUE(saver_.Wait(3000)) << "still running 3 s after the signal";
    EXPECT_EQ(saver_.status(), 128 + signal) << saver_.errors();
    EXPECT_TRUE(std::filesystem::exists(Path("last.png"))) << "it did not clean up before ending";
  }
}

TEST_F(SaverOnSway, AKeyAClickOrAMoveOnEitherOutputEndsIt) {
  const struct {
    const char* what;
    std::function<void(VirtualInput&)> input;
  } cases[] = {
      {"a key", [](VirtualInput& in) { in.Type("a"); }},
      {"Escape", [](VirtualInput& in) { in.Type("{Escape}"); }},
      {"a click on the secondary output", [](VirtualInput& in) { in.Click(); }},
      {"a click on the primary output",
       [](VirtualInput& in) {
         in.MoveTo(100, 100);
         in.Click();
       }},
      {"a move on the primary output",
       [](VirtualInput& in) {
         in.MoveTo(100, 100);
         in.MoveTo(110, 110);
       }},
      {"a move on the secondary output",
       [](VirtualInput& in) {
         in.MoveTo(kOutput + 100, 100);
         in.MoveTo(kOutput + 110, 110);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    input_->MoveTo(kWidth - 1, kHeight - 1);
    StartOnBands();
    if (HasFatalFailure()) return;
    std::this_thread::sleep_for(200ms);
    c.input(*input_);
    ExpectEnds(c.what);
  }
}

TEST_F(SaverOnSway, AMoveOfThreePixelsIsANudgeAndALargerOneEndsIt) {
  for (int left : {0, kOutput}) {
    SCOPED_TRACE(left ? "on the secondary output" : "on the primary output");
    input_->MoveTo(left + 100, 100);
    StartOnBands();
    if (HasFatalFailure()) return;
    // The first position is where the compositor says the pointer entered
    // the saver's surface: where it was when the surface came up under it,
    // or, should that enter come only with a move, one pixel on. The moves
    // below are within 3 of both, then more than 3 from both.
    std::this_thread::sleep_for(200ms);
    input_->MoveTo(left + 101, 100);
    std::this_thread::sleep_for(200ms);
    input_->MoveTo(left + 102, 101);
    std::this_thread::sleep_for(600ms);
    ASSERT_TRUE(saver_.Running()) << "a move of 3 ended it with " << saver_.status();
    input_->MoveTo(left + 103, 102);
    ExpectEnds("a move of 4");
  }
}

TEST_F(SaverOnSway, ThePromptComesUpOnThePrimaryOutputAndTakesTheRightPassword) {
  std::string error;
  ASSERT_TRUE(WritePng(Path("bands.png"), Bands(kOutput, kHeight), &error)) << error;
  StartSaver(
      "sludger",
      "[ScreenSaver]\nPassword=" + Stored("hunter2") + "\n[ScreenSaver.Dripfall]\nPWProtected=1\n",
      {"W16_PICTURE=" + Path("bands.png")});
  if (HasFatalFailure()) return;
  std::this_thread::sleep_for(300ms);
  input_->Type("a");
  RgbImage shot;
  ASSERT_TRUE(Eventually([&] {
    shot = Screenshot();
    return PixelsOf(shot, kDialogGrey, 0, kOutput) > kOutput * kHeight / 10;
  })) << "no prompt on the primary output; "
      << saver_.errors();
  EXPECT_LT(PixelsOf(shot, kDialogGrey, kOutput, kWidth), 100) << "a prompt on the other output";
  input_->Type("wrong{Return}");
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(saver_.Running()) << "a wrong password ended it";
  // A wrong password says so in a message box; Enter takes it away, and the
  // prompt is asked for again.
  input_->Type("{Return}");
  std::this_thread::sleep_for(300ms);
  input_->Type("a");
  std::this_thread::sleep_for(300ms);
  input_->Type("hunter2{Return}");
  ExpectEnds("the right password");
}

}  // namespace
}  // namespace w16::testing
