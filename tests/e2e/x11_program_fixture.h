// Runs the real programs on a private X server, one for each test suite,
// and looks at them the way a user would: screenshots read back from the
// server, and input that goes through the server (xdotool).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "picture/picture.h"
#include "support/run_program.h"
#include "support/xvfb.h"

struct _XDisplay;  // NOLINT(bugprone-reserved-identifier): Xlib's own name for Display

namespace w16::testing {

class X11ProgramTest : public ::testing::Test {
 protected:
  void ShowThroughColormaps(unsigned long window, RgbImage* shot);
  // A suite starts its server from its own SetUpTestSuite with its size.
  static void StartServer(int width, int height);
  // The same, as two monitors side by side of width x height each, the left
  // one primary (xrandr --setmonitor: the server keeps them while it does
  // not reset, and its one output goes to the primary, so that no monitor of
  // the whole screen is left beside the two).
  static void StartTwoMonitorServer(int width, int height);
  // For SetUp of such a suite: skips without xrandr, fails when the
  // monitors could not be set.
  void RequireTwoMonitors();
  static void TearDownTestSuite();

  void SetUp() override;
  void TearDown() override;

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::string WriteFile(const std::string& name, const std::string& bytes) const;
  // DISPLAY, a profile folder and a home of the test's own, and these.
  std::vector<std::string> Environment(const std::vector<std::string>& extra = {}) const;

  // What the server shows of a window (0: the root), or an empty image when
  // the window cannot be read. Windows with a writable colormap are seen
  // through it while it is installed, as a display shows them.
  RgbImage Screenshot(unsigned long window = 0);
  // Writes the shot as NAME.png into the test's folder, which stays (and is
  // named on stdout) when the test fails.
  void Keep(const RgbImage& shot, const std::string& name);
  // xdotool with these arguments against the private server; a failure is
  // the test's.
  void Xdotool(const std::string& arguments);
  // Polls the condition (every 20 ms) until it holds or ms pass.
  static bool Eventually(const std::function<bool()>& condition, int ms = 5000);

  // A mapped top-level window with a black background, drawn by nobody.
  unsigned long MakeWindow(int width, int height);
  void ResizeWindow(unsigned long window, int width, int height);
  void MoveWindow(unsigned long window, int x, int y);
  void DestroyWindow(unsigned long window);
  // An override-redirect top level of another client is viewable: how the
  // full-screen saver shows that it has started.
  bool ForeignWindowShown();

  static Xvfb* server_;
  static Xvfb::Started started_;
  static bool monitorsSet_;
  _XDisplay* display_ = nullptr;
  std::filesystem::path dir_;
};

// Pixels where two shots of the same size differ.
int DifferingPixels(const RgbImage& a, const RgbImage& b);
// Pixels of the colour (0xRRGGBB) inside the rectangle.
int PixelsOfColour(const RgbImage& shot, uint32_t colour, int left, int top, int right, int bottom);
// Pixels not black inside the rectangle.
int LitPixels(const RgbImage& shot, int left, int top, int right, int bottom);

}  // namespace w16::testing
