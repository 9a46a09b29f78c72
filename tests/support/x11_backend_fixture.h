// A private X server (Xvfb, 320 x 240 x 24) for the X11 backend's tests,
// started once a suite, and what the tests ask of it: pixels as the server
// shows them, input the backend reports, windows of other clients. Tests
// are skipped when Xvfb is not installed.
#pragma once

#include "display/x11/x11_backend.h"

// Before Xlib, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/xvfb.h"

namespace w16::testing {

class X11BackendTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 320, kHeight = 240;

  static void SetUpTestSuite() {
    if (const char* d = std::getenv("DISPLAY")) savedDisplay_ = d;
    server_ = new Xvfb(kWidth, kHeight);
    started_ = server_->Start();
    if (started_ == Xvfb::Started::Yes) setenv("DISPLAY", server_->name().c_str(), 1);
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
    if (savedDisplay_)
      setenv("DISPLAY", savedDisplay_->c_str(), 1);
    else
      unsetenv("DISPLAY");
  }

  void SetUp() override {
    if (started_ == Xvfb::Started::NotInstalled) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_EQ(started_, Xvfb::Started::Yes) << "Xvfb is installed but would not start";
    unsetenv("W16_SCALE");
    probe_ = XOpenDisplay(server_->name().c_str());
    ASSERT_NE(probe_, nullptr);
    root_ = DefaultRootWindow(probe_);
  }
  void TearDown() override {
    backend_.reset();
    if (probe_) XCloseDisplay(probe_);
  }

  X11Backend& Open(const X11Options& options) {
    std::string error;
    backend_ = CreateX11Backend(options, &error);
    EXPECT_NE(backend_, nullptr) << error;
    if (!backend_) throw std::runtime_error(error);
    return *backend_;
  }

  // The colour (0xRRGGBB) of a pixel as the server shows it.
  uint32_t PixelAt(Window window, int x, int y) {
    XImage* image = XGetImage(probe_, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0xFFFFFFFF;
    uint32_t pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
  }

  // The colour a pixel shows: through the window's colormap where its
  // visual has a writable one.
  uint32_t ShownAt(Window window, int x, int y) {
    uint32_t pixel = PixelAt(window, x, y);
    XWindowAttributes a;
    if (pixel == 0xFFFFFFFF || !XGetWindowAttributes(probe_, window, &a) ||
        a.visual->c_class != DirectColor) {
      return pixel;
    }
    XColor c{};
    c.pixel = pixel;
    XQueryColors(probe_, a.colormap, &c, 1);
    return uint32_t(c.red >> 8) << 16 | uint32_t(c.green >> 8) << 8 | uint32_t(c.blue >> 8);
  }

  // Waits (pumping the backend, which answers exposures) until a condition
  // holds; the server handles our two connections in its own order.
  bool Eventually(const std::function<bool()>& condition) {
    for (int i = 0; i < 300; ++i) {
      if (condition()) return true;
      if (backend_)
        backend_->WaitUntil(backend_->Now() + 10);
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
  }
  bool PixelBecomes(Window window, int x, int y, uint32_t colour) {
    return Eventually([&] { return PixelAt(window, x, y) == colour; });
  }

  // Input the backend reports until stop says enough (or a few seconds pass).
  std::vector<InputEvent> Collect(const std::function<bool(const std::vector<InputEvent>&)>& stop,
                                  int ms = 5000) {
    std::vector<InputEvent> events;
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!stop(events) && std::chrono::steady_clock::now() < until) {
      backend_->WaitUntil(backend_->Now() + 20);
      InputEvent e;
      while (backend_->PollInput(&e)) events.push_back(e);
    }
    return events;
  }

  Window MakeWindow(int x, int y, int w, int h, unsigned long background, bool overrideRedirect) {
    XSetWindowAttributes a{};
    a.background_pixel = background;
    a.override_redirect = overrideRedirect ? True : False;
    Window w2 = XCreateWindow(probe_, root_, x, y, w, h, 0, CopyFromParent, InputOutput,
                              CopyFromParent, CWBackPixel | CWOverrideRedirect, &a);
    XMapRaised(probe_, w2);
    XSync(probe_, False);
    return w2;
  }

  static inline Xvfb* server_ = nullptr;
  static inline Xvfb::Started started_ = Xvfb::Started::Failed;
  static inline std::optional<std::string> savedDisplay_;
  Display* probe_ = nullptr;
  Window root_ = 0;
  std::unique_ptr<X11Backend> backend_;
};

}  // namespace w16::testing
