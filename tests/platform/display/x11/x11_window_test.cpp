// The X11 backend's windows against a private X server: full screen, the
// preview window and its scale, and drawing into a foreign (hosted) window.
// Results are read back from the server, so they show what a user would see.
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

// With no options the backend opens an override-redirect window, which a window manager leaves
// alone, at the desktop's exact size. The grabs are tested by trying to take them: the server
// answers AlreadyGrabbed only when another client holds the device.
TEST_F(X11BackendTest, FullScreenCoversTheDesktopAndHoldsInput) {
  X11Backend& b = Open({});
  EXPECT_EQ(b.scale(), 1);
  EXPECT_EQ(b.screenWidth(), kWidth);
  EXPECT_EQ(b.screenHeight(), kHeight);
  XWindowAttributes a;
  ASSERT_TRUE(XGetWindowAttributes(probe_, b.window(), &a));
  EXPECT_EQ(a.x, 0);
  EXPECT_EQ(a.y, 0);
  EXPECT_EQ(a.width, kWidth);
  EXPECT_EQ(a.height, kHeight);
  EXPECT_EQ(a.map_state, IsViewable);
  EXPECT_TRUE(a.override_redirect);
  // Nobody else can take the keyboard or the pointer while it runs.
  EXPECT_EQ(XGrabKeyboard(probe_, root_, True, GrabModeAsync, GrabModeAsync, CurrentTime),
            AlreadyGrabbed);
  EXPECT_EQ(XGrabPointer(probe_, root_, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None,
                         None, CurrentTime),
            AlreadyGrabbed);
}

// windowSize counts screen pixels, so 100 x 60 at scale 2 makes a window of 200 x 120 display
// pixels while the backend still reports 100 x 60.
TEST_F(X11BackendTest, PreviewWindowIsTheScreenSizeTimesTheScale) {
  X11Options options;
  options.windowSize = std::pair{100, 60};
  options.scale = 2;
  X11Backend& b = Open(options);
  EXPECT_EQ(b.screenWidth(), 100);
  EXPECT_EQ(b.screenHeight(), 60);
  XWindowAttributes a;
  ASSERT_TRUE(XGetWindowAttributes(probe_, b.window(), &a));
  EXPECT_EQ(a.width, 200);
  EXPECT_EQ(a.height, 120);
  EXPECT_FALSE(a.override_redirect);
  // A preview leaves input to others.
  EXPECT_EQ(XGrabKeyboard(probe_, root_, True, GrabModeAsync, GrabModeAsync, CurrentTime),
            GrabSuccess);
  // The grab above succeeded, so the probe now holds the keyboard and has to give it back.
  XUngrabKeyboard(probe_, CurrentTime);
}

TEST_F(X11BackendTest, ScaleComesFromTheEnvironmentWhenNotGiven) {
  setenv("W16_SCALE", "2", 1);
  EXPECT_EQ(Open({}).screenWidth(), kWidth / 2);
  // The first backend is gone before the second is created, so the two do not exist side by side.
  backend_.reset();
  setenv("W16_SCALE", "lots", 1);
  std::string error;
  EXPECT_EQ(CreateX11Backend({}, &error), nullptr);
  EXPECT_NE(error.find("W16_SCALE"), std::string::npos) << error;
}

// Follows one hosted window through drawing, a resize by its owner, and drawing at the new size.
// The backend only reports the new size; the caller has to Reset the screen to match it.
TEST_F(X11BackendTest, HostedDrawsIntoTheForeignWindowAndFollowsItsSize) {
  Window host = MakeWindow(10, 10, 200, 100, 0, true);
  X11Options options;
  options.hostWindow = host;
  X11Backend& b = Open(options);
  EXPECT_EQ(b.window(), host);
  EXPECT_EQ(b.screenWidth(), 200);
  EXPECT_EQ(b.screenHeight(), 100);
  // Its input stays with its owner: nobody selected any on it.
  XWindowAttributes a;
  ASSERT_TRUE(XGetWindowAttributes(probe_, host, &a));
  // all_event_masks joins what every client selected on the window, so a selection made by the
  // backend would show here too.
  EXPECT_EQ(a.all_event_masks & (KeyPressMask | ButtonPressMask | PointerMotionMask), 0);
  EXPECT_EQ(XGrabKeyboard(probe_, root_, True, GrabModeAsync, GrabModeAsync, CurrentTime),
            GrabSuccess);
  XUngrabKeyboard(probe_, CurrentTime);

  Screen screen;
  ASSERT_TRUE(screen.Reset(200, 100, 24));
  // The last pixel of the last row shows that the drawing reaches the far corner of the window.
  screen.surface().Set(199, 99, 0xFF8000);
  b.Present(screen);
  EXPECT_TRUE(PixelBecomes(host, 199, 99, 0xFF8000));

  int w = 0, h = 0;
  EXPECT_FALSE(b.TakeResize(&w, &h));
  XResizeWindow(probe_, host, 300, 150);
  XSync(probe_, False);
  // XSync only makes the server carry out the resize. The backend learns of it through its own
  // connection, perhaps later, hence the retries.
  ASSERT_TRUE(Eventually([&] { return b.TakeResize(&w, &h); }));
  EXPECT_EQ(w, 300);
  EXPECT_EQ(h, 150);
  // TakeResize hands over a change once; asking again without a new resize gives false.
  EXPECT_FALSE(b.TakeResize(&w, &h));
  // The old screen still shows (what fits) until the platform follows.
  b.Present(screen);
  EXPECT_TRUE(PixelBecomes(host, 199, 99, 0xFF8000));
  ASSERT_TRUE(screen.Reset(300, 150, 24));
  screen.surface().Set(299, 149, 0x0080FF);
  b.Present(screen);
  EXPECT_TRUE(PixelBecomes(host, 299, 149, 0x0080FF));
  // The pixel drawn at the old size is black again, since the Reset screen replaced the whole
  // picture.
  EXPECT_EQ(PixelAt(host, 199, 99), 0x000000u);
  InputEvent e;
  EXPECT_FALSE(b.PollInput(&e));
}

TEST_F(X11BackendTest, HostedEndsQuietlyWhenTheWindowGoes) {
  Window host = MakeWindow(0, 0, 100, 100, 0, true);
  const std::string& display = server_->name();
  // The body runs in a child process and passes only if the backend itself ends it with code 0 and
  // nothing on stderr. Code 2 means that the backend could not be created, and code 3 that it
  // outlived its window through the whole loop. The window is destroyed after the backend has
  // attached, and XSync makes sure it is gone before the first Present.
  EXPECT_EXIT(
      {
        X11Options options;
        options.hostWindow = host;
        std::string error;
        auto b = CreateX11Backend(options, &error);
        if (!b) std::_Exit(2);
        Display* other = XOpenDisplay(display.c_str());
        XDestroyWindow(other, host);
        XSync(other, False);
        Screen screen;
        screen.Reset(100, 100, 8);
        for (int i = 0; i < 500; ++i) {
          // Marking everything dirty gives each Present the full screen to draw, not just the
          // first.
          screen.MarkAllDirty();
          b->Present(screen);
          b->WaitUntil(b->Now() + 10);
        }
        std::_Exit(3);
      },
      ::testing::ExitedWithCode(0), "^$");
}

// The error text must carry the window id in hexadecimal, so a user can tell which window was not
// found.
TEST_F(X11BackendTest, HostedOnAMissingWindowIsAnError) {
  X11Options options;
  options.hostWindow = 0x7ffffffUL;
  std::string error;
  EXPECT_EQ(CreateX11Backend(options, &error), nullptr);
  EXPECT_NE(error.find("0x7ffffff"), std::string::npos) << error;
}

}  // namespace
}  // namespace w16
