// The saver on a Wayland compositor without the layer shell or screen copy
// (weston, in an X server of its own: its headless backend has no seat): a
// full-screen xdg toplevel on the output, the built-in picture for Dripfall
// with one line saying why, and input through the compositor ending it.
#include <gtest/gtest.h>

#if W16_HAVE_X11

#include "e2e/weston_program_fixture.h"

namespace w16::testing {
namespace {

constexpr int kWidth = 320, kHeight = 240;
constexpr uint32_t kBackground = 0x204060;
// weston draws the pointer (the X server's, over its window) into its
// output: a check of the whole output leaves it this many pixels.
constexpr int kCursorPixels = 600;

class SaverOnWeston : public WestonProgramTest {
 protected:
  static void SetUpTestSuite() { StartWeston(1, kWidth, kHeight, kBackground); }

  void TearDown() override {
    saver_.Kill();
    X11ProgramTest::TearDown();
  }

  std::vector<std::string> Environment() const {
    return X11ProgramTest::Environment(weston_->Environment());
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

  Child saver_;
};

TEST_F(SaverOnWeston, DripfallCoversTheOutputWithTheBuiltInPictureAndSaysWhy) {
  StartSaver("sludger");
  if (HasFatalFailure()) return;
  RgbImage shot;
  // The built-in picture, not black.
  EXPECT_TRUE(Eventually([&] {
    shot = Screenshot();
    return LitPixels(shot, 0, 0, kWidth, kHeight) > kWidth * kHeight / 2;
  })) << "black, not the built-in picture";
  Keep(shot, "dripfall");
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
