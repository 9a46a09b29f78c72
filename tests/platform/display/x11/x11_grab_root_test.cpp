// Reading the desktop against a private X server: its size over the scale,
// the root as the desktop shows it, and the host's screenshot from the
// window or the root; skipped when Xvfb is not installed.
#include "support/x11_backend_fixture.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "core/screen.h"
#include "display/x11/x11_image.h"
#include "display/x11/x11_image_memory.h"
#include "support/xvfb.h"
#include "w16/user.h"

namespace w16 {
namespace {

using w16::testing::CommandExists;
using w16::testing::X11BackendTest;
using w16::testing::Xvfb;

TEST_F(X11BackendTest, DesktopSizeIsTheRootOverTheScale) {
  int w = 0, h = 0;
  std::string error;
  ASSERT_TRUE(X11DesktopSize(&w, &h, &error)) << error;
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, kHeight);
  // Takes effect on the next call in the same process, so the size must be worked out anew each
  // time.
  setenv("W16_SCALE", "2", 1);
  std::pair<int, int> display;
  ASSERT_TRUE(X11DesktopSize(&w, &h, &error, &display)) << error;
  EXPECT_EQ(w, kWidth / 2);
  EXPECT_EQ(h, kHeight / 2);
  EXPECT_EQ(display, std::make_pair(kWidth, kHeight));  // what the window's image needs
  // A scale of 0 must be refused with an error that names the variable, since the size is divided
  // by it.
  setenv("W16_SCALE", "0", 1);
  EXPECT_FALSE(X11DesktopSize(&w, &h, &error));
  EXPECT_NE(error.find("W16_SCALE"), std::string::npos);
}

TEST_F(X11BackendTest, GrabRootCopiesWhatTheDesktopShows) {
  XSetWindowBackground(probe_, root_, 0x0000FF);
  // Setting a background does not repaint the window; the clear does.
  XClearWindow(probe_, root_);
  MakeWindow(0, 0, kWidth / 2, kHeight, 0xFF0000, true);  // the left half red
  std::vector<uint8_t> rgb;
  std::string error;
  // Two pixels for the whole desktop: the left one covers only the red window and the right one
  // only the blue root, so no colours mix.
  ASSERT_TRUE(X11GrabRoot(2, 1, &rgb, &error)) << error;
  EXPECT_EQ(rgb, (std::vector<uint8_t>{255, 0, 0, 0, 0, 255}));
  ASSERT_TRUE(X11GrabRoot(kWidth / 2, kHeight / 2, &rgb, &error)) << error;
  ASSERT_EQ(rgb.size(), size_t{kWidth / 2} * (kHeight / 2) * 3);
  EXPECT_EQ(rgb[0], 255);
  EXPECT_EQ(rgb[rgb.size() - 1], 255);  // bottom right is blue
}

TEST_F(X11BackendTest, HostScreenshotComesFromTheWindowOrTheRoot) {
  Atom property = XInternAtom(probe_, "_SCREENSAVER_SCREENSHOT", False);
  auto pixmapOf = [&](unsigned long colour) {
    Pixmap p = XCreatePixmap(probe_, root_, 64, 48, DefaultDepth(probe_, 0));
    GC gc = XCreateGC(probe_, p, 0, nullptr);
    XSetForeground(probe_, gc, colour);
    // A new pixmap's contents are undefined until drawn, so it is filled whole.
    XFillRectangle(probe_, p, gc, 0, 0, 64, 48);
    XFreeGC(probe_, gc);
    return p;
  };
  auto attach = [&](Window w, Pixmap p) {
    // Xlib takes format 32 data as an array of longs, which is what a Pixmap id is, so its address
    // can be passed directly.
    XChangeProperty(probe_, w, property, XA_PIXMAP, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&p), 1);
    // Xlib buffers requests; the sync makes the server handle the fill and the property before the
    // grab looks for them.
    XSync(probe_, False);
  };
  Window host = MakeWindow(0, 0, 50, 50, 0, true);
  std::vector<uint8_t> rgb;
  // Neither the host window nor the root has the property yet, so there is no screenshot to give.
  EXPECT_FALSE(X11GrabHostScreenshot(host, 4, 3, &rgb));

  // Only the root has one now, so asking for the host window falls back to it. The 64 x 48 pixmap
  // is shrunk to 4 x 3, 36 bytes, all green.
  attach(root_, pixmapOf(0x00FF00));
  ASSERT_TRUE(X11GrabHostScreenshot(host, 4, 3, &rgb));
  ASSERT_EQ(rgb.size(), 4u * 3 * 3);
  for (size_t i = 0; i < rgb.size(); i += 3) {
    EXPECT_EQ((std::vector<uint8_t>{rgb[i], rgb[i + 1], rgb[i + 2]}),
              (std::vector<uint8_t>{0, 255, 0}));
  }

  // The host window's own screenshot now wins over the root's, while asking for the root below
  // still gives green.
  attach(host, pixmapOf(0x102030));
  ASSERT_TRUE(X11GrabHostScreenshot(host, 1, 1, &rgb));
  EXPECT_EQ(rgb, (std::vector<uint8_t>{0x10, 0x20, 0x30}));
  ASSERT_TRUE(X11GrabHostScreenshot(kX11RootWindow, 1, 1, &rgb));
  EXPECT_EQ(rgb, (std::vector<uint8_t>{0, 255, 0}));
  // The root is the server's own window, so the property would otherwise stay for whatever reads
  // it next.
  XDeleteProperty(probe_, root_, property);
  XSync(probe_, False);
}

}  // namespace
}  // namespace w16
