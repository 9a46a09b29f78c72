// The full-screen savers on a Wayland compositor without the layer shell,
// on two outputs: a private weston of two outputs side by side in the tests'
// X server (tests/support/wayland/weston.h). Each output shows a whole saver
// of its own, input on either ends it, and the password prompt comes up on
// the primary output and takes the password typed wherever the keyboard's
// focus is: on such a compositor each copy is an ordinary full-screen
// window, and the compositor, not the saver, decides which has the focus.
// The pixels are read back from the X server; input goes through it.
#include <gtest/gtest.h>

#if W16_HAVE_X11

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

#include "e2e/stored_password.h"
#include "e2e/weston_program_fixture.h"
#include "picture/snapshot_png.h"
#include "support/screen_shots.h"

namespace w16::testing {
namespace {

// Two outputs of 320 x 240; the left one is the primary (weston lists it first).
constexpr int kOutput = 320, kHeight = 240, kWidth = 2 * kOutput;
constexpr uint32_t kBackground = 0x204060;
constexpr uint32_t kDialogGrey = 0xC0C0C0;
// weston draws the pointer into its outputs where a client shows one: a
// check of a whole output leaves it this many pixels.
constexpr int kCursorPixels = 600;

class SaverOnTwoWestonOutputs : public WestonProgramTest {
 protected:
  static void SetUpTestSuite() { StartWeston(2, kOutput, kHeight, kBackground); }

  void TearDown() override {
    if (saver_.pid() > 0) {
      saver_.Kill();
      // Gone from both outputs before the next test looks.
      EXPECT_TRUE(Eventually([&] { return Uncovered(Screenshot()); }, 3000));
    }
    X11ProgramTest::TearDown();
  }

  std::vector<std::string> Environment(const std::vector<std::string>& extra = {}) const {
    std::vector<std::string> env = X11ProgramTest::Environment(weston_->Environment());
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
  }

  static int Background(const RgbImage& shot, int left) {
    return PixelsOfColour(shot, kBackground, left, 0, left + kOutput, kHeight);
  }
  static bool Covered(const RgbImage& shot) {
    return shot.width == kWidth && Background(shot, 0) == 0 && Background(shot, kOutput) == 0;
  }
  static bool Uncovered(const RgbImage& shot) {
    return shot.width == kWidth && Background(shot, 0) >= kOutput * kHeight - kCursorPixels &&
           Background(shot, kOutput) >= kOutput * kHeight - kCursorPixels;
  }

  // Starts program /s (the pointer where the test put it) and waits until
  // both outputs are covered.
  void StartSaver(const char* program, const std::string& profile = "",
                  const std::vector<std::string>& extra = {}) {
    if (!profile.empty()) WriteFile("control.ini", profile);
    ASSERT_TRUE(saver_.Start(std::string(W16_BUILD_DIR "/") + program, {"/s"}, Environment(extra)))
        << saver_.errors();
    ASSERT_TRUE(Eventually([&] { return Covered(Screenshot()) || !saver_.Running(); }))
        << "the outputs were not covered; " << saver_.errors();
    ASSERT_TRUE(saver_.Running()) << "it ended with " << saver_.status() << ": " << saver_.errors();
  }

  void StartOnBands(const std::string& profile = "") {
    std::string error;
    ASSERT_TRUE(WritePng(Path("bands.png"), Bands(kOutput, kHeight), &error)) << error;
    StartSaver("sludger", profile, {"W16_PICTURE=" + Path("bands.png")});
  }

  void ExpectEnds(const std::string& after) {
    ASSERT_TRUE(saver_.Wait(3000))
        << "still running 3 s after " << after << "; " << saver_.errors();
    EXPECT_EQ(saver_.status(), 0) << after << "; " << saver_.errors();
    EXPECT_TRUE(Eventually([&] { return Uncovered(Screenshot()); }, 2000))
        << "a copy stayed on an output after " << after;
  }

  Child saver_;
};

TEST_F(SaverOnTwoWestonOutputs, LumiweaveIsWholeAndCentredOnEachOutput) {
  Xdotool("mousemove " + std::to_string(kWidth - 1) + " " + std::to_string(kHeight - 1));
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
  Keep(shot, "lumiweave");
  for (int left : {0, kOutput}) {
    SCOPED_TRACE(left ? "right" : "left");
    LitArea lit = LitCentre(shot, left, kOutput);
    EXPECT_NEAR(lit.x, kOutput / 2.0, kOutput / 8.0);
    EXPECT_NEAR(lit.y, kHeight / 2.0, kHeight / 8.0);
  }
  // Weston lets no client read the desktop: the run says so once, not once
  // a copy.
  std::string errors = saver_.errors();
  size_t first = errors.find("the desktop cannot be read");
  EXPECT_NE(first, std::string::npos) << errors;
  EXPECT_EQ(errors.find("the desktop cannot be read", first + 1), std::string::npos) << errors;
}

// Each output melts the whole picture at its own size: every column shows
// the colours its picture column held, each as often (one screen across
// both outputs would show each output half of a picture twice as wide).
TEST_F(SaverOnTwoWestonOutputs, DripfallMeltsAWholePictureOnEachOutput) {
  Xdotool("mousemove " + std::to_string(kWidth - 1) + " " + std::to_string(kHeight - 1));
  StartOnBands();
  if (HasFatalFailure()) return;
  RgbImage picture = Bands(kOutput, kHeight), shot;
  auto columnsHold = [&](int left, int* worst, int* moved) {
    *worst = 0;
    *moved = 0;
    for (int x = 0; x < kOutput; ++x) {
      std::map<uint32_t, int> count;
      for (int y = 0; y < kHeight; ++y) {
        ++count[Colour(picture, x, y)];
        --count[Colour(shot, left + x, y)];
        *moved += Colour(picture, x, y) != Colour(shot, left + x, y);
      }
      int off = 0;
      for (const auto& [c, n] : count) off += n > 0 ? n : 0;
      *worst = std::max(*worst, off);
    }
  };
  int worst[2], moved[2];
  // Until both have melted a little with every column whole (the pointer's
  // image stays on an output until weston tells that copy the pointer is
  // over it, which hides it).
  bool whole = Eventually(
      [&] {
        shot = Screenshot();
        columnsHold(0, &worst[0], &moved[0]);
        columnsHold(kOutput, &worst[1], &moved[1]);
        return std::min(moved[0], moved[1]) > kOutput * kHeight / 50 &&
               std::max(worst[0], worst[1]) <= 1;
      },
      8000);
  Keep(shot, "dripfall");
  EXPECT_TRUE(whole) << "pixels moved: " << moved[0] << " left, " << moved[1]
                     << " right; the most a column holds that its picture column did not: "
                     << worst[0] << " left, " << worst[1] << " right";
}

std::string At(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

// The saver shows no pointer, over either copy: weston then draws no
// pointer's image at all (its scene graph has none).
TEST_F(SaverOnTwoWestonOutputs, NoPointerShowsOverEitherCopy) {
  for (int left : {0, kOutput}) {
    SCOPED_TRACE(left ? "over the secondary output" : "over the primary output");
    Xdotool("mousemove " + At(left + 100, 100));
    StartSaver("loomer");
    if (HasFatalFailure()) return;
    auto pointerShown = [&] {
      for (const WestonView& v : weston_->Views()) {
        if (v.role == "wl_pointer-cursor") return true;
      }
      return false;
    };
    EXPECT_TRUE(Eventually([&] { return !pointerShown(); })) << "a pointer shows over the saver";
    saver_.Kill();
    ASSERT_TRUE(Eventually([&] { return Uncovered(Screenshot()); }, 3000));
  }
}

TEST_F(SaverOnTwoWestonOutputs, AKeyAClickOrAMoveOnEitherOutputEndsIt) {
  const struct {
    const char* what;
    std::string pointer;  // where the pointer is when the saver starts
    std::vector<std::string> input;
  } cases[] = {
      {"a key over the primary output", At(100, 100), {"key a"}},
      {"a key over the secondary output", At(kOutput + 100, 100), {"key a"}},
      {"Escape over the primary output", At(100, 100), {"key Escape"}},
      {"a click on the primary output", At(100, 100), {"click 1"}},
      {"a click on the secondary output", At(kOutput + 100, 100), {"click 1"}},
      {"a move on the primary output", At(100, 100), {"mousemove " + At(110, 110)}},
      {"a move on the secondary output",
       At(kOutput + 100, 100),
       {"mousemove " + At(kOutput + 110, 110)}},
      {"a move from the secondary output onto the primary",
       At(kOutput + 2, 100),
       {"mousemove " + At(kOutput - 10, 100)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Xdotool("mousemove " + c.pointer);
    StartOnBands();
    if (HasFatalFailure()) return;
    for (const std::string& input : c.input) Xdotool(input);
    ExpectEnds(c.what);
    if (HasFatalFailure()) return;
  }
}

// The prompt is the primary copy's; the keys come from whichever copy the
// compositor gave the keyboard (after a click on the secondary output, that
// one).
TEST_F(SaverOnTwoWestonOutputs, ThePromptComesUpOnThePrimaryOutputAndTakesTheRightPassword) {
  const struct {
    const char* what;
    std::string pointer;
    std::string input;
  } cases[] = {
      {"a key over the primary output", At(100, 100), "key a"},
      {"a click on the secondary output", At(kOutput + 100, 100), "click 1"},
  };
  std::string profile =
      "[ScreenSaver]\nPassword=" + Stored("hunter2") + "\n[ScreenSaver.Dripfall]\nPWProtected=1\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Xdotool("mousemove " + c.pointer);
    StartOnBands(profile);
    if (HasFatalFailure()) return;
    RgbImage prompt;
    auto prompted = [&] {
      prompt = Screenshot();
      return PixelsOfColour(prompt, kDialogGrey, 0, 0, kOutput, kHeight) > kOutput * kHeight / 10;
    };
    Xdotool(c.input);
    ASSERT_TRUE(Eventually(prompted)) << "no prompt on the primary output; " << saver_.errors();
    Keep(prompt, "prompt");
    EXPECT_LT(PixelsOfColour(prompt, kDialogGrey, kOutput, 0, kWidth, kHeight), 100)
        << "a prompt on the secondary output";
    // A wrong password says so in a message box over the prompt; Enter takes
    // both away, and the next key asks again.
    Xdotool("type wrong");
    Xdotool("key Return");
    RgbImage refused;
    ASSERT_TRUE(Eventually([&] {
      refused = Screenshot();
      return DifferingPixels(refused, prompt) > 500;
    })) << "the wrong password was not refused";
    ASSERT_TRUE(saver_.Running()) << "a wrong password ended it";
    Xdotool("key Return");
    ASSERT_TRUE(Eventually([&] {
      RgbImage shot = Screenshot();
      return PixelsOfColour(shot, kDialogGrey, 0, 0, kOutput, kHeight) < 100;
    })) << "the message box or the prompt stayed";
    ASSERT_TRUE(saver_.Running()) << "a wrong password ended it";
    Xdotool("key a");
    ASSERT_TRUE(Eventually(prompted)) << "no prompt the second time";
    Xdotool("type hunter2");
    Xdotool("key Return");
    ExpectEnds("the right password");
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace w16::testing

#endif  // W16_HAVE_X11
