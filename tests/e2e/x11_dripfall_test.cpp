// Dripfall run full screen on an X server, as a user meets it: it melts the
// picture on the desktop, takes a small nudge of the mouse, and ends on a
// key, a click or a real move; with a password it asks first.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <map>
#include <thread>

#include "e2e/stored_password.h"
#include "e2e/x11_program_fixture.h"
#include "picture/snapshot_png.h"
#include "support/screen_shots.h"

namespace w16::testing {
namespace {

using namespace std::chrono_literals;

constexpr int kWidth = 320, kHeight = 240;
// The face of the password dialogs.
constexpr uint32_t kDialogGrey = 0xC0C0C0;
constexpr uint32_t kCaptionBlue = 0x000080;  // an active caption

class DripfallOnX11 : public X11ProgramTest {
 protected:
  static void SetUpTestSuite() { StartServer(kWidth, kHeight); }

  // Starts "sludger /s" full screen on the bands and waits until its window
  // covers the desktop.
  void StartSaver(const std::string& profile = "") {
    std::string error;
    ASSERT_TRUE(WritePng(Path("bands.png"), Bands(kWidth, kHeight), &error)) << error;
    if (!profile.empty()) WriteFile("control.ini", profile);
    ASSERT_TRUE(saver_.Start(W16_BUILD_DIR "/sludger", {"/s"},
                             Environment({"W16_PICTURE=" + Path("bands.png")})))
        << saver_.errors();
    ASSERT_TRUE(Eventually([&] { return ForeignWindowShown() || !saver_.Running(); }))
        << "no full-screen window came up";
    ASSERT_TRUE(saver_.Running()) << "it ended with " << saver_.status() << ": " << saver_.errors();
  }

  // True when the saver is still running after a moment to take in input.
  bool StillRunningAfterAMoment() {
    std::this_thread::sleep_for(600ms);
    return saver_.Running();
  }

  void ExpectEndsWithZero(const char* after) {
    if (!saver_.Wait(3000)) {
      ADD_FAILURE() << "still running 3 s after " << after;
      return;
    }
    EXPECT_EQ(saver_.status(), 0) << after << "; " << saver_.errors();
  }

  Child saver_;
};

TEST_F(DripfallOnX11, MeltsThePictureOnTheScreen) {
  StartSaver();
  std::this_thread::sleep_for(300ms);
  RgbImage early = Screenshot();
  std::this_thread::sleep_for(1200ms);
  RgbImage later = Screenshot();
  Keep(early, "early");
  Keep(later, "later");
  ASSERT_FALSE(early.empty()) << "the screen cannot be read";
  EXPECT_GT(PixelsOfColour(early, 0xFF0000, 0, 0, kWidth, kHeight), kWidth * kHeight / 8)
      << "the desktop picture is not on the screen";
  EXPECT_GT(DifferingPixels(early, later), kWidth * kHeight / 50) << "the picture does not melt";
  EXPECT_TRUE(saver_.Running()) << "it ended with " << saver_.status() << ": " << saver_.errors();
}

// The melt rotates strips of columns: whatever it has done, every column on
// the window holds the colours the picture's column held, each as often. A
// frame caught between the server's copy of a strip and its new top row may
// be one pixel off in a column, no more.
TEST_F(DripfallOnX11, TheMeltOnlyRotatesColumns) {
  StartSaver();
  std::this_thread::sleep_for(2500ms);
  RgbImage shot = Screenshot();
  Keep(shot, "melted");
  ASSERT_EQ(shot.width, kWidth);
  ASSERT_EQ(shot.height, kHeight);
  RgbImage picture = Bands(kWidth, kHeight);
  auto colour = [](const RgbImage& image, int x, int y) {
    const uint8_t* p = image.pixel(x, y);
    return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
  };
  int worst = 0, moved = 0;
  for (int x = 0; x < kWidth; ++x) {
    std::map<uint32_t, int> count;
    for (int y = 0; y < kHeight; ++y) {
      ++count[colour(picture, x, y)];
      --count[colour(shot, x, y)];
      moved += colour(picture, x, y) != colour(shot, x, y);
    }
    int off = 0;
    for (const auto& [c, n] : count) off += n > 0 ? n : 0;
    worst = std::max(worst, off);
  }
  EXPECT_GT(moved, kWidth * kHeight / 50) << "the picture does not melt";
  EXPECT_LE(worst, 1) << "a column holds colours its picture column did not";
}

TEST_F(DripfallOnX11, MoveOfThreePixelsIsANudgeAndALargerOneEndsIt) {
  StartSaver();
  Xdotool("mousemove 100 100");  // the first move only sets where the pointer was
  std::this_thread::sleep_for(200ms);
  Xdotool("mousemove 102 101");
  EXPECT_TRUE(StillRunningAfterAMoment()) << "a move of 3 ended it with " << saver_.status();
  Xdotool("mousemove 102 102");
  ExpectEndsWithZero("a move of 4");
}

TEST_F(DripfallOnX11, KeyOrClickEndsIt) {
  for (const char* input : {"key a", "key Escape", "click 1"}) {
    SCOPED_TRACE(input);
    StartSaver();
    if (HasFatalFailure()) return;
    Xdotool(input);
    ExpectEndsWithZero(input);
  }
}

TEST_F(DripfallOnX11, PasswordPromptTakesOnlyTheRightPassword) {
  StartSaver("[ScreenSaver]\nPassword=" + Stored("hunter2") +
             "\n[ScreenSaver.Dripfall]\nPWProtected=1\n");
  auto count = [](const RgbImage& shot, uint32_t colour) {
    return PixelsOfColour(shot, colour, 0, 0, kWidth, kHeight);
  };
  RgbImage desktop = Screenshot();
  const int grey = count(desktop, kDialogGrey), captions = count(desktop, kCaptionBlue);
  // Each dialog is a large grey face under a caption bar.
  auto promptUp = [&] { return count(Screenshot(), kDialogGrey) > grey + kWidth * kHeight / 4; };
  auto promptGone = [&] { return count(Screenshot(), kDialogGrey) < grey + kWidth * kHeight / 20; };

  Xdotool("key a");
  ASSERT_TRUE(Eventually(promptUp)) << "no prompt came up";
  RgbImage prompt = Screenshot();
  Keep(prompt, "prompt");
  const int promptCaption = count(prompt, kCaptionBlue) - captions;
  ASSERT_GT(promptCaption, kWidth * 5) << "the prompt has no caption bar";

  Xdotool("type wrong");
  Xdotool("key Return");
  // The notice comes up over the prompt with an active caption of its own,
  // and the prompt's caption turns inactive.
  auto isCaption = [](const RgbImage& shot, size_t i) {
    uint32_t c = (uint32_t{shot.rgb[i]} << 16) | (uint32_t{shot.rgb[i + 1]} << 8) | shot.rgb[i + 2];
    return c == kCaptionBlue;
  };
  std::vector<size_t> promptCaptionPixels;
  for (size_t i = 0; i + 2 < prompt.rgb.size(); i += 3)
    if (isCaption(prompt, i) && !isCaption(desktop, i)) promptCaptionPixels.push_back(i);
  auto noticeUp = [&] {
    RgbImage shot = Screenshot();
    size_t stillActive = 0;
    for (size_t i : promptCaptionPixels) stillActive += isCaption(shot, i);
    int elsewhere = count(shot, kCaptionBlue) - captions - static_cast<int>(stillActive);
    return stillActive < promptCaptionPixels.size() / 2 && elsewhere > kWidth * 5;
  };
  EXPECT_TRUE(Eventually(noticeUp)) << "no notice came up";
  Keep(Screenshot(), "notice");
  EXPECT_TRUE(saver_.Running()) << "a wrong password ended it with " << saver_.status();
  Xdotool("key Return");  // dismisses the notice, and the prompt with it
  EXPECT_TRUE(Eventually(promptGone)) << "the prompt stayed after the notice";
  Keep(Screenshot(), "dismissed");
  EXPECT_TRUE(StillRunningAfterAMoment())
      << "dismissing the notice ended it with " << saver_.status();

  Xdotool("key a");
  ASSERT_TRUE(Eventually(promptUp)) << "no prompt came up the second time";
  Xdotool("type hunter2");
  Xdotool("key Return");
  ExpectEndsWithZero("the right password");
}

}  // namespace
}  // namespace w16::testing
