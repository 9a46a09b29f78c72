// Reading a desktop taller than one strip of shared memory, against a
// private X server; skipped when Xvfb is not installed.
#include "display/x11/x11_backend.h"

// Before Xlib, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/xvfb.h"

namespace w16 {
namespace {

using w16::testing::Xvfb;

// 1024 pixels across: a strip of 1 MB holds 256 rows, so 1100 rows take
// five strips, the last overlapping the one before.
constexpr int kWidth = 1024, kHeight = 1100;

// Each row's colour says which row it is.
uint32_t RowColour(int y) { return uint32_t(y & 0xFF) << 16 | uint32_t(y >> 8) << 8 | 0x40; }

TEST(X11GrabTest, ADesktopOfManyStripsIsReadWholeAndHalved) {
  Xvfb server(kWidth, kHeight);
  Xvfb::Started started = server.Start();
  if (started == Xvfb::Started::NotInstalled) GTEST_SKIP() << "Xvfb is not installed";
  ASSERT_EQ(started, Xvfb::Started::Yes);
  std::optional<std::string> saved;
  if (const char* d = std::getenv("DISPLAY")) saved = d;
  setenv("DISPLAY", server.name().c_str(), 1);

  Display* probe = XOpenDisplay(server.name().c_str());
  ASSERT_NE(probe, nullptr);
  Window root = DefaultRootWindow(probe);
  GC gc = XCreateGC(probe, root, 0, nullptr);
  XSetSubwindowMode(probe, gc, IncludeInferiors);
  for (int y = 0; y < kHeight; ++y) {
    XSetForeground(probe, gc, RowColour(y));
    XDrawLine(probe, root, gc, 0, y, kWidth - 1, y);
  }
  XFreeGC(probe, gc);
  XSync(probe, False);

  std::vector<uint8_t> rgb;
  std::string error;
  ASSERT_TRUE(X11GrabRoot(kWidth, kHeight, &rgb, &error)) << error;
  ASSERT_EQ(rgb.size(), size_t{kWidth} * kHeight * 3);
  for (int y = 0; y < kHeight; ++y) {
    for (int x : {0, kWidth - 1}) {
      const uint8_t* p = &rgb[(size_t(y) * kWidth + x) * 3];
      uint32_t c = RowColour(y);
      ASSERT_EQ((std::vector<uint8_t>{p[0], p[1], p[2]}),
                (std::vector<uint8_t>{uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)}))
          << "row " << y;
    }
  }
  ASSERT_TRUE(X11GrabRoot(kWidth / 2, kHeight / 2, &rgb, &error)) << error;
  for (int y = 0; y < kHeight / 2; ++y) {
    const uint8_t* p = &rgb[size_t(y) * (kWidth / 2) * 3];
    uint32_t a = RowColour(2 * y), b = RowColour(2 * y + 1);
    ASSERT_EQ(p[0], ((a >> 16) + (b >> 16) + 1) / 2) << "row " << y;
    ASSERT_EQ(p[1], ((a >> 8 & 0xFF) + (b >> 8 & 0xFF) + 1) / 2) << "row " << y;
  }
  XCloseDisplay(probe);
  if (saved)
    setenv("DISPLAY", saved->c_str(), 1);
  else
    unsetenv("DISPLAY");
}

}  // namespace
}  // namespace w16
