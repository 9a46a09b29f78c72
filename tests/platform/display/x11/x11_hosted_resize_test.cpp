// A hosted backend whose window the host resizes quickly, with exposures
// between the sizes: what the backend converts for an exposure must stay
// inside the window's image however the screen and the window differ.
// Run under AddressSanitizer it catches a write past the image. Skipped when
// Xvfb is not installed.
#include "display/x11/x11_backend.h"

// Before Xlib, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "core/screen.h"
#include "support/xvfb.h"

namespace w16 {
namespace {

using w16::testing::Xvfb;

uint32_t PixelAt(Display* d, Window w, int x, int y) {
  XImage* image = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return 0xFFFFFFFF;
  auto pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
  XDestroyImage(image);
  return pixel;
}

// Fills the whole screen with one colour the way a saver's clear does: the
// backend fills the window and its image no longer holds what it shows.
void FillScreen(Screen& screen, uint32_t colour) {
  for (int y = 0; y < screen.height(); ++y) {
    for (int x = 0; x < screen.width(); ++x) screen.surface().Set(x, y, colour);
  }
  screen.MarkFilled(DirtyRect{0, 0, screen.width(), screen.height()}, colour);
}

TEST(X11HostedResize, ExposuresBetweenQuickResizesStayInsideTheImage) {
  const char* saved = std::getenv("DISPLAY");
  std::string savedDisplay = saved ? saved : "";
  Xvfb server(640, 480);
  Xvfb::Started started = server.Start();
  if (started == Xvfb::Started::NotInstalled) GTEST_SKIP() << "Xvfb is not installed";
  ASSERT_EQ(started, Xvfb::Started::Yes);
  setenv("DISPLAY", server.name().c_str(), 1);
  unsetenv("W16_SCALE");
  Display* probe = XOpenDisplay(server.name().c_str());
  ASSERT_NE(probe, nullptr);
  XSetWindowAttributes a{};
  a.override_redirect = True;
  Window host = XCreateWindow(probe, DefaultRootWindow(probe), 0, 0, 400, 300, 0, CopyFromParent,
                              InputOutput, CopyFromParent, CWOverrideRedirect, &a);
  XMapRaised(probe, host);
  XSync(probe, False);

  // Sizes that shrink below a tile, grow, and cut tiles across. Without
  // shared memory the image is the process's own, where a write past it
  // shows under AddressSanitizer; the image is whole pages, so a write
  // past it is seen at once where it fills them exactly (1024 x 1, 2048 x 3).
  const std::pair<int, int> sizes[] = {{400, 300}, {37, 23},  {333, 211}, {1024, 1}, {90, 250},
                                       {250, 40},  {2048, 3}, {401, 301}, {1, 1},    {129, 65}};
  for (bool sharedMemory : {false, true}) {
    SCOPED_TRACE(sharedMemory ? "shared memory" : "plain");
    X11Options options;
    options.hostWindow = host;
    options.sharedMemory = sharedMemory;
    std::string error;
    std::unique_ptr<X11Backend> b = CreateX11Backend(options, &error);
    ASSERT_NE(b, nullptr) << error;
    // The program's own screen: exposures are answered from it at once.
    Screen& screen = TheScreen();
    ASSERT_TRUE(screen.Reset(b->screenWidth(), b->screenHeight(), 24));
    uint32_t colour = 0x20A040;
    FillScreen(screen, colour);
    b->Present(screen);
    for (auto [w, h] : sizes) {
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
      XResizeWindow(probe, host, w, h);
      // The whole window exposed again before the platform follows the size.
      XClearArea(probe, host, 0, 0, 0, 0, True);
      XSync(probe, False);
      int width = 0, height = 0;
      for (int i = 0; i < 300 && !b->TakeResize(&width, &height); ++i) {
        b->WaitUntil(b->Now() + 5);
      }
      // The old screen once more, then a new fill (stale everywhere again)
      // and another exposure, then the screen follows the window.
      b->Present(screen);
      colour ^= 0x404040;
      FillScreen(screen, colour);
      b->Present(screen);
      XClearArea(probe, host, 0, 0, 0, 0, True);
      XSync(probe, False);
      b->WaitUntil(b->Now() + 20);
      ASSERT_TRUE(screen.Reset(b->screenWidth(), b->screenHeight(), 24));
      FillScreen(screen, colour);
      b->Present(screen);
      XSync(probe, False);
      b->WaitUntil(b->Now() + 20);
    }
    // The window shows the last fill: the backend kept drawing throughout.
    EXPECT_EQ(b->screenWidth(), 129);
    EXPECT_EQ(b->screenHeight(), 65);
    bool shown = false;
    for (int i = 0; i < 200 && !shown; ++i) {
      shown = PixelAt(probe, host, 128, 64) == colour;
      if (!shown) b->WaitUntil(b->Now() + 10);
    }
    EXPECT_TRUE(shown);
    XResizeWindow(probe, host, 400, 300);
    XSync(probe, False);
  }
  XDestroyWindow(probe, host);
  XCloseDisplay(probe);
  if (saved)
    setenv("DISPLAY", savedDisplay.c_str(), 1);
  else
    unsetenv("DISPLAY");
}

}  // namespace
}  // namespace w16
