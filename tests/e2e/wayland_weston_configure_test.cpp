// The configure dialogs on a Wayland compositor without the layer shell (a
// private weston of one output in the tests' X server,
// tests/support/wayland/weston.h): a toplevel window with the program's
// description as its title, whose pixels, read back from the X server where
// weston shows it, are those of a headless run of the same settings, at
// depth 8 and 24. The window is found by its title in weston's scene graph,
// which says where weston placed it.
#include <gtest/gtest.h>

#if W16_HAVE_X11

#include <cstdlib>
#include <filesystem>
#include <string>

#if W16_HAVE_XCURSOR
#include <X11/Xcursor/Xcursor.h>
#endif

#include "e2e/weston_program_fixture.h"
#include "picture/picture_load.h"

namespace w16::testing {
namespace {

constexpr int kOutputWidth = 640, kOutputHeight = 480;
// The whole dialog fits on the emulated screen, and the screen on the output.
constexpr int kScreenWidth = 480, kScreenHeight = 360;
constexpr uint32_t kBackground = 0x204060;

// The part of the shot at x, y of that size; empty when it does not fit.
RgbImage Crop(const RgbImage& shot, int x, int y, int width, int height) {
  RgbImage out{width, height, {}};
  if (x < 0 || y < 0 || x + width > shot.width || y + height > shot.height) return RgbImage{};
  for (int row = 0; row < height; ++row) {
    const uint8_t* from = shot.pixel(x, y + row);
    out.rgb.insert(out.rgb.end(), from, from + size_t(width) * 3);
  }
  return out;
}

class ConfigureOnWeston : public WestonProgramTest {
 protected:
  static void SetUpTestSuite() { StartWeston(1, kOutputWidth, kOutputHeight, kBackground); }

  void TearDown() override {
    program_.Kill();
    X11ProgramTest::TearDown();
  }

  std::vector<std::string> Settings(const std::string& depth,
                                    const std::vector<std::string>& extra) const {
    std::vector<std::string> env = X11ProgramTest::Environment(extra);
    env.push_back("W16_SCREEN=" + std::to_string(kScreenWidth) + "x" +
                  std::to_string(kScreenHeight) + "x" + depth);
    return env;
  }

  // The headless run's screen of the same settings.
  RgbImage Headless(const std::string& program, const std::string& depth) {
    ChildRun headless = RunChild(
        W16_BUILD_DIR "/" + program, {"/c"},
        Settings(depth, {"W16_DISPLAY=headless", "W16_RUN=2s", "W16_SNAPSHOT=" + Path("h.png")}));
    EXPECT_EQ(headless.status, 124) << headless.errors;
    RgbImage expected;
    std::string error;
    EXPECT_TRUE(LoadPicture(Path("h.png"), &expected, &error)) << error;
    return expected;
  }

  // Starts program /c on weston and waits for weston to show a toplevel of
  // that title; false when none came up.
  bool StartConfigure(const std::string& program, const std::string& depth,
                      const std::string& title, WestonView* window) {
    EXPECT_TRUE(program_.Start(W16_BUILD_DIR "/" + program, {"/c"},
                               Settings(depth, weston_->Environment())))
        << program_.errors();
    return Eventually([&] {
             if (!program_.Running()) return true;
             for (const WestonView& v : weston_->Views()) {
               if (v.role == "xdg_toplevel" && v.title == title) *window = v;
             }
             return !window->role.empty();
           }) &&
           program_.Running();
  }

  int Toplevels() const {
    int n = 0;
    for (const WestonView& v : weston_->Views()) n += v.role == "xdg_toplevel";
    return n;
  }

  // Puts the pointer on the output where it is off the window.
  void PointerOffWindow(const WestonView& window) {
    int x = window.left > 40 ? 10 : kOutputWidth - 10;
    Xdotool("mousemove " + std::to_string(x) + " " + std::to_string(kOutputHeight / 2));
  }

  Child program_;
};

TEST_F(ConfigureOnWeston, AWindowOfTheScreenWithTheTitleShowingTheHeadlessPixels) {
  const struct {
    const char* program;
    const char* title;
  } programs[] = {{"sludger", "SCRNSAVE :Dripfall"}, {"loomer", "SCRNSAVE :Lumiweave"}};
  for (const auto& p : programs) {
    for (const char* depth : {"8", "24"}) {
      SCOPED_TRACE(std::string(p.program) + " at depth " + depth);
      RgbImage expected = Headless(p.program, depth);
      if (HasFailure()) return;
      WestonView window;
      ASSERT_TRUE(StartConfigure(p.program, depth, p.title, &window))
          << "no window titled " << p.title << " came up; " << program_.errors();
      EXPECT_EQ(window.right - window.left, kScreenWidth);
      EXPECT_EQ(window.bottom - window.top, kScreenHeight);
      PointerOffWindow(window);
      RgbImage shown;
      bool same = Eventually(
          [&] {
            shown = Crop(Screenshot(), window.left, window.top, kScreenWidth, kScreenHeight);
            return shown.rgb == expected.rgb;
          },
          3000);
      Keep(shown, std::string(p.program) + depth);
      EXPECT_TRUE(same) << DifferingPixels(shown, expected)
                        << " of the window's pixels are not the headless run's";
      program_.Kill();
      ASSERT_TRUE(Eventually([&] { return Toplevels() == 0; })) << "the window stayed";
    }
  }
}

// weston gives the new window the keyboard: Escape is Cancel.
TEST_F(ConfigureOnWeston, EscapeEndsItAsCancel) {
  WestonView window;
  ASSERT_TRUE(StartConfigure("sludger", "8", "SCRNSAVE :Dripfall", &window)) << program_.errors();
  // Over the window, so that the X server sends the key to weston.
  Xdotool("mousemove " + std::to_string(window.left + 150) + " " + std::to_string(window.top + 90));
  Xdotool("key Escape");
  ASSERT_TRUE(program_.Wait(3000)) << "Escape did not end it; " << program_.errors();
  EXPECT_EQ(program_.endSignal(), 0) << program_.errors();
  // Cancel writes nothing (OK would write the settings).
  EXPECT_FALSE(std::filesystem::exists(Path("control.ini")));
}

#if W16_HAVE_XCURSOR
// The theme's arrow (left_ptr, at the size a client takes by default) drawn
// over the pixels beneath, as a compositor blends its premultiplied alpha.
bool ShowsArrow(const RgbImage& shot, const RgbImage& beneath, int beneathLeft, int beneathTop,
                const XcursorImage& arrow, int left, int top, int* wrong) {
  *wrong = 0;
  for (int y = 0; y < int(arrow.height); ++y) {
    for (int x = 0; x < int(arrow.width); ++x) {
      int sx = left + x, sy = top + y, bx = sx - beneathLeft, by = sy - beneathTop;
      if (bx < 0 || by < 0 || bx >= beneath.width || by >= beneath.height) continue;
      XcursorPixel p = arrow.pixels[y * arrow.width + x];
      unsigned alpha = p >> 24;
      for (int c = 0; c < 3; ++c) {
        unsigned source = (p >> (16 - 8 * c)) & 0xFF;
        unsigned expected = source + (beneath.pixel(bx, by)[c] * (255 - alpha) + 127) / 255;
        *wrong += std::abs(int(shot.pixel(sx, sy)[c]) - int(expected)) > 2;
      }
    }
  }
  return *wrong == 0;
}

// Over the configure window the pointer is an ordinary arrow, the program's
// own: not nothing (weston shows nothing where a client sets no image) and
// not what it showed before.
TEST_F(ConfigureOnWeston, ThePointerOverTheWindowIsAnArrow) {
  XcursorImage* arrow = XcursorLibraryLoadImage("left_ptr", nullptr, 24);
  if (!arrow) GTEST_SKIP() << "SKIPPED: no cursor theme has an arrow (adwaita-icon-theme)";
  RgbImage expected = Headless("sludger", "24");
  WestonView window;
  ASSERT_TRUE(StartConfigure("sludger", "24", "SCRNSAVE :Dripfall", &window)) << program_.errors();
  Xdotool("mousemove " + std::to_string(window.left + 150) + " " + std::to_string(window.top + 90));
  WestonView cursor;
  RgbImage shot;
  int wrong = -1;
  bool shown = Eventually([&] {
    cursor = WestonView{};
    for (const WestonView& v : weston_->Views()) {
      if (v.role == "wl_pointer-cursor") cursor = v;
    }
    if (cursor.role.empty()) return false;
    shot = Screenshot();
    return ShowsArrow(shot, expected, window.left, window.top, *arrow, cursor.left, cursor.top,
                      &wrong);
  });
  Keep(shot, "pointer");
  EXPECT_TRUE(shown) << (cursor.role.empty() ? "no pointer image over the window"
                                             : std::to_string(wrong) +
                                                   " of the pointer's colour values are not "
                                                   "the arrow's over the window");
  XcursorImageDestroy(arrow);
}
#endif  // W16_HAVE_XCURSOR

}  // namespace
}  // namespace w16::testing

#endif  // W16_HAVE_X11
