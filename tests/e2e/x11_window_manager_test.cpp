// The savers full screen on a desktop with a window manager (openbox) and a
// focused window of another program: the window manager installs that
// window's colormap whenever it likes, yet the screen must show the savers'
// and dialogs' true colours, read back from the X server.
#include <gtest/gtest.h>

// After gtest, whose names Xlib's macros (None, Bool) would break.
#include <X11/Xlib.h>
#include <stdlib.h>

#include <algorithm>
#include <memory>
#include <thread>

#include "e2e/x11_program_fixture.h"
#include "picture/snapshot_png.h"
#include "support/screen_shots.h"

namespace w16::testing {
namespace {

using namespace std::chrono_literals;

constexpr int kWidth = 320, kHeight = 240;
constexpr uint32_t kDialogGrey = 0xC0C0C0;

// Pixels whose channels differ: a palette shown as slot numbers through the
// wrong colormap is all greys.
int ColouredPixels(const RgbImage& shot) {
  int n = 0;
  for (size_t i = 0; i + 2 < shot.rgb.size(); i += 3)
    n += shot.rgb[i] != shot.rgb[i + 1] || shot.rgb[i + 1] != shot.rgb[i + 2];
  return n;
}

class UnderAWindowManager : public X11ProgramTest {
 protected:
  static void SetUpTestSuite() {
    StartServer(kWidth, kHeight);
    if (started_ != Xvfb::Started::Yes || !CommandExists("openbox")) return;
    std::string home = (std::filesystem::temp_directory_path() / "wm-e2e-XXXXXX").string();
    if (!mkdtemp(home.data())) return;
    home_ = new std::string(home);
    windowManager_ = new Child;
    windowManager_->Start("/usr/bin/openbox", {},
                          {"DISPLAY=" + server_->name(), "HOME=" + home, "PATH=/usr/bin:/bin"});
  }
  static void TearDownTestSuite() {
    delete windowManager_;
    windowManager_ = nullptr;
    if (home_) {
      std::error_code ignored;
      std::filesystem::remove_all(*home_, ignored);
    }
    delete home_;
    home_ = nullptr;
    X11ProgramTest::TearDownTestSuite();
  }

  void SetUp() override {
    X11ProgramTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (!CommandExists("openbox"))
      GTEST_SKIP() << "openbox is not installed (scripts/install-deps.sh installs it)";
    ASSERT_NE(windowManager_, nullptr);
    Atom selection = XInternAtom(display_, "WM_S0", False);
    ASSERT_TRUE(Eventually([&] {
      return XGetSelectionOwner(display_, selection) != 0 || !windowManager_->Running();
    })) << "openbox did not take the screen";
    ASSERT_TRUE(windowManager_->Running()) << "openbox ended: " << windowManager_->errors();
    // Another program's window, which the window manager focuses.
    MakeWindow(100, 80);
    std::string error;
    ASSERT_TRUE(WritePng(Path("bands.png"), Bands(kWidth, kHeight), &error)) << error;
  }

  void StartFullScreen(const std::string& program, const std::string& mode,
                       const std::string& picture = "bands.png") {
    ASSERT_TRUE(saver_.Start(std::string(W16_BUILD_DIR "/") + program, {mode},
                             Environment({"W16_PICTURE=" + Path(picture)})))
        << saver_.errors();
    ASSERT_TRUE(Eventually([&] { return ForeignWindowShown() || !saver_.Running(); }))
        << "no full-screen window";
    ASSERT_TRUE(saver_.Running()) << "it ended with " << saver_.status() << ": " << saver_.errors();
  }

  static Child* windowManager_;
  static std::string* home_;
  Child saver_;
};

Child* UnderAWindowManager::windowManager_ = nullptr;
std::string* UnderAWindowManager::home_ = nullptr;

struct Case {
  const char* program;
  const char* mode;
  // What the screen shows when its colours are right.
  bool (*rightColours)(const RgbImage& shot);
};

const Case kCases[] = {
    {"sludger", "/s",
     [](const RgbImage& s) {
       return PixelsOfColour(s, 0xFF0000, 0, 0, kWidth, kHeight) > kWidth * kHeight / 8;
     }},
    {"loomer", "/s", [](const RgbImage& s) { return ColouredPixels(s) > 200; }},
};

TEST_F(UnderAWindowManager, TheScreenShowsTrueColours) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.mode);
    StartFullScreen(c.program, c.mode);
    if (HasFatalFailure()) return;
    bool right = Eventually([&] { return c.rightColours(Screenshot()); }, 3000);
    // And they stay right while it runs.
    std::this_thread::sleep_for(500ms);
    RgbImage shot = Screenshot();
    Keep(shot, std::string(c.program) + (c.mode + 1));
    EXPECT_TRUE(right) << "the screen never showed the right colours";
    EXPECT_TRUE(c.rightColours(shot)) << "the colours went wrong";
    saver_.Kill();
  }
}

// A window manager that installs another colormap every time ours is back
// would fight the saver for ever: it gives in and converts every pixel.
TEST_F(UnderAWindowManager, AColormapTakenAgainAndAgainLeavesConvertedColours) {
  // Dripfall on a plain grey desktop shows grey whatever it moves, as long
  // as it makes no inverted copies.
  RgbImage grey{kWidth, kHeight, std::vector<uint8_t>(size_t(kWidth) * kHeight * 3, 0xC0)};
  std::string error;
  ASSERT_TRUE(WritePng(Path("grey.png"), grey, &error)) << error;
  WriteFile("control.ini", "[ScreenSaver.Dripfall]\nQuarter=0\nVertical=0\nHorizontal=0\n");
  StartFullScreen("sludger", "/s", "grey.png");
  if (HasFatalFailure()) return;
  Colormap theirs = DefaultColormap(display_, DefaultScreen(display_));
  for (int i = 0; i < 40; ++i) {
    XInstallColormap(display_, theirs);
    XSync(display_, False);
    std::this_thread::sleep_for(10ms);
  }
  auto right = [&] {
    return PixelsOfColour(Screenshot(), kDialogGrey, 0, 0, kWidth, kHeight) > kWidth * kHeight / 8;
  };
  EXPECT_TRUE(Eventually(right, 2000)) << "the dialog is not grey with another colormap installed";
  Keep(Screenshot(), "taken");
  XInstallColormap(display_, theirs);
  XSync(display_, False);
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(right()) << "the colours went wrong after the fallback";
  EXPECT_NE(saver_.errors().find("converting colours"), std::string::npos) << saver_.errors();
  EXPECT_TRUE(saver_.Running()) << "it ended with " << saver_.status();
}

}  // namespace
}  // namespace w16::testing
