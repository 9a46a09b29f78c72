// Dripfall hosted by a program that leaves no screenshot (-root by hand,
// -window-id, a locker): it starts from what the screen shows under its
// window, and from the built-in picture when that cannot be read (saying so)
// or a host's window shows one colour only (a locker's blank cover); a plain
// desktop under -root is still the desktop. A window that grows is filled
// again from the picture.
#include <gtest/gtest.h>

// After gtest, whose names Xlib's macros (None, Bool) would break.
#include <X11/Xlib.h>

#include <cstdio>
#include <thread>

#include "e2e/x11_program_fixture.h"
#include "support/run_program.h"

namespace w16::testing {
namespace {

using namespace std::chrono_literals;

constexpr int kWidth = 320, kHeight = 240;
constexpr uint32_t kColours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};

std::string Hex(unsigned long window) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%lx", window);
  return text;
}

// Pixels of the bands' colours inside the rectangle.
int BandPixels(const RgbImage& shot, int left, int top, int right, int bottom) {
  int n = 0;
  for (uint32_t c : kColours) n += PixelsOfColour(shot, c, left, top, right, bottom);
  return n;
}

class DripfallHostedPicture : public X11ProgramTest {
 protected:
  static void SetUpTestSuite() { StartServer(kWidth, kHeight); }

  void SetUp() override {
    X11ProgramTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ShowBandsOnTheDesktop();
  }
  void TearDown() override {
    if (display_) {
      XSetWindowBackground(display_, DefaultRootWindow(display_), 0);
      XClearWindow(display_, DefaultRootWindow(display_));
      XSync(display_, False);
    }
    X11ProgramTest::TearDown();
  }

  // Diagonal bands of pure colours as the desktop's wallpaper.
  void ShowBandsOnTheDesktop() {
    Window root = DefaultRootWindow(display_);
    int screen = DefaultScreen(display_);
    Pixmap bands = XCreatePixmap(display_, root, kWidth, kHeight, DefaultDepth(display_, screen));
    GC gc = XCreateGC(display_, bands, 0, nullptr);
    for (int y = 0; y < kHeight; y += 10) {
      for (int x = 0; x < kWidth; x += 16) {
        XSetForeground(display_, gc, kColours[(x / 16 + y / 10) % 4]);
        XFillRectangle(display_, bands, gc, x, y, 16, 10);
      }
    }
    XFreeGC(display_, gc);
    XSetWindowBackgroundPixmap(display_, root, bands);
    XFreePixmap(display_, bands);
    XClearWindow(display_, root);
    XSync(display_, False);
  }

  // A host's window that paints no background of its own, as a host that
  // leaves the screen as it was until the saver draws.
  unsigned long WindowWithoutBackground(int x, int y, int width, int height) {
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = 0;  // None: the window shows what was under it
    Window w =
        XCreateWindow(display_, DefaultRootWindow(display_), x, y, width, height, 0, CopyFromParent,
                      InputOutput, CopyFromParent, CWBackPixmap, &attributes);
    XMapRaised(display_, w);
    XSync(display_, False);
    return w;
  }

  Child saver_;
};

TEST_F(DripfallHostedPicture, StartsFromTheScreenUnderItsWindow) {
  struct Case {
    const char* what;
    bool root;  // -root without XSCREENSAVER_WINDOW: the root window itself
  };
  for (const Case& c : {Case{"-root by hand", true}, Case{"-window-id", false}}) {
    SCOPED_TRACE(c.what);
    unsigned long window = c.root ? 0 : WindowWithoutBackground(40, 30, 240, 180);
    std::vector<std::string> args = c.root ? std::vector<std::string>{"-root"}
                                           : std::vector<std::string>{"-window-id", Hex(window)};
    ASSERT_TRUE(saver_.Start(W16_BUILD_DIR "/sludger", args, Environment())) << saver_.errors();
    int w = c.root ? kWidth : 240, h = c.root ? kHeight : 180;
    // The melt moves the bands down; the built-in picture has none of their colours.
    bool melted = Eventually([&] {
      RgbImage shot = Screenshot(window);
      return !saver_.Running() ||
             (BandPixels(shot, 0, 0, w, h) > w * h / 2 && saver_.errors().empty());
    });
    std::this_thread::sleep_for(800ms);
    RgbImage shot = Screenshot(window);
    Keep(shot, c.root ? "root" : "window");
    EXPECT_TRUE(melted && saver_.Running())
        << "ended with " << saver_.status() << ": " << saver_.errors();
    EXPECT_GT(BandPixels(shot, 0, 0, w, h), w * h / 2)
        << "the screen's picture is not what it works on";
    EXPECT_EQ(saver_.errors(), "");
    saver_.Kill();
    if (window) DestroyWindow(window);
  }
}

TEST_F(DripfallHostedPicture, TheBuiltInPictureWhenTheScreenCannotBeReadSaysSo) {
  // A window wholly off the screen shows nothing to start from.
  unsigned long window = WindowWithoutBackground(kWidth + 50, 0, 120, 90);
  ASSERT_TRUE(saver_.Start(W16_BUILD_DIR "/sludger", {"-window-id", Hex(window)}, Environment()))
      << saver_.errors();
  ASSERT_TRUE(Eventually([&] { return !saver_.errors().empty() || !saver_.Running(); }))
      << "no message";
  EXPECT_NE(saver_.errors().find("built-in picture"), std::string::npos) << saver_.errors();
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(saver_.Running()) << "ended with " << saver_.status() << ": " << saver_.errors();
  DestroyWindow(window);
}

TEST_F(DripfallHostedPicture, TheBuiltInPictureOverABlankCover) {
  // A locker's black window over the whole desktop: one colour is no
  // picture, and melting it would show nothing moving.
  unsigned long cover = MakeWindow(kWidth, kHeight);
  unsigned long window = WindowWithoutBackground(40, 30, 120, 90);
  ASSERT_TRUE(saver_.Start(W16_BUILD_DIR "/sludger", {"-window-id", Hex(window)}, Environment()))
      << saver_.errors();
  bool lit = Eventually([&] {
    return LitPixels(Screenshot(window), 0, 0, 120, 90) > 120 * 90 / 2 || !saver_.Running();
  });
  Keep(Screenshot(window), "over-cover");
  EXPECT_TRUE(lit && saver_.Running()) << "the built-in picture does not show; " << saver_.errors();
  DestroyWindow(window);
  DestroyWindow(cover);
}

TEST_F(DripfallHostedPicture, APlainDesktopUnderRootIsTheDesktop) {
  constexpr uint32_t kPlain = 0x336699;
  Window root = DefaultRootWindow(display_);
  XSetWindowBackground(display_, root, kPlain);
  XClearWindow(display_, root);
  XSync(display_, False);
  ASSERT_TRUE(saver_.Start(W16_BUILD_DIR "/sludger", {"-root"}, Environment())) << saver_.errors();
  // The melt moves a one-colour picture without changing it; the built-in
  // picture would replace the colour.
  std::this_thread::sleep_for(800ms);
  RgbImage shot = Screenshot(0);
  Keep(shot, "plain-root");
  EXPECT_TRUE(saver_.Running()) << "ended with " << saver_.status() << ": " << saver_.errors();
  EXPECT_GT(PixelsOfColour(shot, kPlain, 0, 0, kWidth, kHeight), kWidth * kHeight * 9 / 10)
      << "the plain desktop is not what it works on";
  EXPECT_EQ(saver_.errors(), "");
}

TEST_F(DripfallHostedPicture, AWindowThatGrowsIsFilledFromThePicture) {
  if (!ProgramsCanStartPrograms()) {
    GTEST_SKIP() << "the saver starts itself again at the new size, which the emulator of this "
                    "cross build cannot do without binfmt_misc";
  }
  unsigned long window = WindowWithoutBackground(0, 0, 160, 120);
  ASSERT_TRUE(saver_.Start(W16_BUILD_DIR "/sludger", {"-window-id", Hex(window)}, Environment()))
      << saver_.errors();
  // The window shows the desktop through until the melt has moved it.
  RgbImage desktop = Screenshot(window);
  ASSERT_TRUE(Eventually([&] {
    return DifferingPixels(Screenshot(window), desktop) > 100 || !saver_.Running();
  })) << "nothing drawn; ended with "
      << saver_.status() << ": " << saver_.errors();
  // The window's new area black, as the host would leave it.
  XSetWindowBackground(display_, window, 0);
  ResizeWindow(window, kWidth, kHeight);
  XClearWindow(display_, window);
  XSync(display_, False);
  auto newArea = [&](const RgbImage& shot) {
    return BandPixels(shot, 160, 0, kWidth, kHeight) + BandPixels(shot, 0, 120, 160, kHeight);
  };
  const int area = kWidth * kHeight - 160 * 120;
  bool filled =
      Eventually([&] { return newArea(Screenshot(window)) > area * 3 / 4 || !saver_.Running(); });
  std::this_thread::sleep_for(600ms);
  RgbImage shot = Screenshot(window);
  Keep(shot, "grown");
  EXPECT_TRUE(filled) << "the new area stayed black";
  EXPECT_GT(newArea(shot), area * 3 / 4) << "the new area went black again";
  EXPECT_TRUE(saver_.Running()) << "ended with " << saver_.status() << ": " << saver_.errors();
  EXPECT_EQ(saver_.errors(), "");
  DestroyWindow(window);
}

}  // namespace
}  // namespace w16::testing
