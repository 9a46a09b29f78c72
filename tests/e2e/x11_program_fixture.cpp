/*
 * Gives a suite of tests one X server, and each test a connection, a scratch folder and the means
 * to make windows, send input and read pixels. StartServer or StartTwoMonitorServer must run
 * first, once for the suite; SetUp then turns a failed start into a skip or a failure. The
 * programs under test draw from other processes, so changes to windows end in XSync, and tests
 * poll Screenshot through Eventually. Screenshot yields plain RGB bytes, on which the counting
 * functions at the end work.
 */
#include "e2e/x11_program_fixture.h"

// After gtest, whose names Xlib's macros (None, Bool) would break.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <map>
#include <thread>

#include "picture/snapshot_png.h"

namespace w16::testing {

namespace {

// Windows MakeWindow made and DestroyWindow has not yet taken away. TearDown destroys what is
// left, and ForeignWindowShown passes over them.
std::vector<unsigned long> ourWindows;

// A window that vanished under a request is part of what these tests do;
// the default handler would end the test program.
int KeepGoing(Display*, XErrorEvent*) { return 0; }

}  // namespace

Xvfb* X11ProgramTest::server_ = nullptr;
Xvfb::Started X11ProgramTest::started_ = Xvfb::Started::Failed;
bool X11ProgramTest::monitorsSet_ = false;

// Records the outcome without judging it; SetUp reports it for each test. The error handler holds
// for the whole process, not for one connection.
void X11ProgramTest::StartServer(int width, int height) {
  server_ = new Xvfb(width, height);
  started_ = server_->Start();
  XSetErrorHandler(KeepGoing);
}

// Width and height are those of one monitor. For 400 x 300 the screen is 800 x 300, and xrandr
// gets 400/100x300/75+0+0 and 400/100x300/75+400+0, pixels before each slash and millimetres after
// it. The star before the name makes the left monitor the primary.
void X11ProgramTest::StartTwoMonitorServer(int width, int height) {
  StartServer(2 * width, height);
  monitorsSet_ = false;
  if (started_ != Xvfb::Started::Yes || !CommandExists("xrandr")) return;
  std::vector<std::string> env = {"DISPLAY=" + server_->name(), "PATH=/usr/bin:/bin"};
  std::string size = std::to_string(width) + "/100x" + std::to_string(height) + "/75";
  monitorsSet_ =
      RunChild("/usr/bin/xrandr", {"--setmonitor", "*left", size + "+0+0", "screen"}, env).status ==
          0 &&
      RunChild("/usr/bin/xrandr",
               {"--setmonitor", "right", size + "+" + std::to_string(width) + "+0", "none"}, env)
              .status == 0;
}

// Skipping or failing here returns from this function alone, so a caller must look at IsSkipped()
// and HasFatalFailure() before it goes on.
void X11ProgramTest::RequireTwoMonitors() {
  if (!CommandExists("xrandr")) GTEST_SKIP() << "xrandr is not installed (x11-xserver-utils)";
  ASSERT_TRUE(monitorsSet_) << "xrandr --setmonitor failed";
}

void X11ProgramTest::TearDownTestSuite() {
  delete server_;
  server_ = nullptr;
}

void X11ProgramTest::SetUp() {
  ASSERT_NE(server_, nullptr) << "the suite did not start its X server";
  if (started_ == Xvfb::Started::NotInstalled) GTEST_SKIP() << "Xvfb is not installed";
  ASSERT_EQ(started_, Xvfb::Started::Yes) << "Xvfb is installed but would not start";
  display_ = XOpenDisplay(server_->name().c_str());
  ASSERT_NE(display_, nullptr) << "cannot connect to " << server_->name();
  // TearDown leaves the list as it is, and its ids belong to a connection closed since.
  ourWindows.clear();
  std::string pattern = (std::filesystem::temp_directory_path() / "x11-e2e-XXXXXX").string();
  // mkdtemp writes the name it chose over the X's, so pattern holds the real path afterwards.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  dir_ = pattern;
  // Each test starts on a black desktop with the pointer in the same place.
  Window root = DefaultRootWindow(display_);
  // A new background shows only once the window is cleared, hence the call after it.
  XSetWindowBackground(display_, root, BlackPixel(display_, DefaultScreen(display_)));
  XClearWindow(display_, root);
  XWarpPointer(display_, 0, root, 0, 0, 0, 0, 10, 10);
  XSync(display_, False);
}

void X11ProgramTest::TearDown() {
  for (unsigned long w : ourWindows) XDestroyWindow(display_, w);
  if (display_) XCloseDisplay(display_);
  display_ = nullptr;
  // GoogleTest calls TearDown even when SetUp skipped or failed, so there may be no connection and
  // no folder yet.
  if (dir_.empty()) return;
  if (HasFailure()) {
    std::printf("the failed test's files are in %s\n", dir_.c_str());
  } else {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
}

std::string X11ProgramTest::WriteFile(const std::string& name, const std::string& bytes) const {
  std::ofstream(Path(name), std::ios::binary) << bytes;
  return Path(name);
}

std::vector<std::string> X11ProgramTest::Environment(const std::vector<std::string>& extra) const {
  std::vector<std::string> env = {"DISPLAY=" + server_->name(), "W16_PROFILE_DIR=" + dir_.string(),
                                  "HOME=" + dir_.string(), "PATH=/usr/bin:/bin"};
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

// Window 0 means the whole desktop. A window that is gone or not viewable gives an empty image, in
// which the counting functions find nothing, so a test can poll before the window shows.
RgbImage X11ProgramTest::Screenshot(unsigned long window) {
  Window w = window ? window : DefaultRootWindow(display_);
  RgbImage shot;
  XWindowAttributes a;
  if (!XGetWindowAttributes(display_, w, &a) || a.map_state != IsViewable) return shot;
  // The window can go or shrink after its size was read; the request then fails, KeepGoing lets
  // the program live, and the image is null.
  XImage* image = XGetImage(display_, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
  if (!image) return shot;
  shot.width = a.width;
  shot.height = a.height;
  shot.rgb.resize(size_t(a.width) * a.height * 3);
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      // Takes red from bits 16 to 23, green from 8 to 15 and blue from 0 to 7: 0xC08040 becomes
      // C0, 80, 40.
      unsigned long p = XGetPixel(image, x, y);
      uint8_t* out = shot.pixel(x, y);
      out[0] = static_cast<uint8_t>(p >> 16);
      out[1] = static_cast<uint8_t>(p >> 8);
      out[2] = static_cast<uint8_t>(p);
    }
  }
  XDestroyImage(image);
  ShowThroughColormaps(w, &shot);
  return shot;
}

// A window of a visual with a writable colormap holds colormap entries, not
// colours: the screen shows them through its colormap while that is
// installed, and so does a shot. Otherwise the screen shows them through the
// installed default colormap, which is true colour: the entries as colours.
void X11ProgramTest::ShowThroughColormaps(unsigned long window, RgbImage* shot) {
  int installedCount = 0;
  Colormap* installed =
      XListInstalledColormaps(display_, DefaultRootWindow(display_), &installedCount);
  std::vector<Colormap> installedMaps(installed, installed + installedCount);
  if (installed) XFree(installed);
  // Left and top say where the window's corner lies in the shot. Windows of other visual classes,
  // or whose colormap is not installed, keep their bytes.
  auto recolour = [&](Window w, int left, int top) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display_, w, &a) || a.map_state != IsViewable ||
        a.visual->c_class != DirectColor ||
        std::find(installedMaps.begin(), installedMaps.end(), a.colormap) == installedMaps.end()) {
      return;
    }
    std::map<unsigned long, std::array<uint8_t, 3>> colours;
    auto pixelAt = [&](int x, int y) {
      const uint8_t* p = shot->pixel(x, y);
      return (unsigned long)p[0] << 16 | (unsigned long)p[1] << 8 | p[2];
    };
    // Clips the window to the shot: at left 350 and 100 wide, in a shot 400 wide, it covers
    // columns 350 to 399.
    int x0 = std::max(left, 0), y0 = std::max(top, 0);
    int x1 = std::min(left + a.width, shot->width), y1 = std::min(top + a.height, shot->height);
    for (int y = y0; y < y1; ++y) {
      // Indexing alone adds the key, so each distinct entry is asked for once, in a single
      // request, instead of once per pixel.
      for (int x = x0; x < x1; ++x) colours[pixelAt(x, y)];
    }
    std::vector<XColor> query;
    for (auto& [pixel, rgb] : colours) query.push_back(XColor{pixel, 0, 0, 0, 0, 0});
    if (query.empty()) return;
    XQueryColors(display_, a.colormap, query.data(), static_cast<int>(query.size()));
    for (const XColor& c : query) {
      // X gives 16 bits a channel; the high byte is kept, so 0xC0C0 becomes 0xC0.
      colours[c.pixel] = {uint8_t(c.red >> 8), uint8_t(c.green >> 8), uint8_t(c.blue >> 8)};
    }
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const auto& rgb = colours[pixelAt(x, y)];
        std::copy(rgb.begin(), rgb.end(), shot->pixel(x, y));
      }
    }
  };
  Window root = DefaultRootWindow(display_);
  if (window != root) {
    recolour(window, 0, 0);
    return;
  }
  Window rootReturn, parent, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display_, root, &rootReturn, &parent, &children, &count)) return;
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes a;
    if (XGetWindowAttributes(display_, children[i], &a)) recolour(children[i], a.x, a.y);
  }
  if (children) XFree(children);
}

// A shot that cannot be written is reported but does not fail the test. The file lasts only if the
// test fails, since TearDown removes the folder otherwise.
void X11ProgramTest::Keep(const RgbImage& shot, const std::string& name) {
  std::string error;
  if (!shot.empty() && !WritePng(Path(name + ".png"), shot, &error))
    std::printf("%s\n", error.c_str());
}

void X11ProgramTest::Xdotool(const std::string& arguments) {
  // The shell splits the arguments into words, and exec puts xdotool in its place, so the status
  // is xdotool's own.
  ChildRun run = RunChild("/bin/sh", {"-c", "exec xdotool " + arguments}, Environment(), 10000);
  EXPECT_EQ(run.status, 0) << "xdotool " << arguments << ": " << run.errors;
  EXPECT_FALSE(run.timedOut) << "xdotool " << arguments << " hung";
}

// Tests the condition before the deadline, so it runs at least once, even with ms at 0, and once
// more after the last sleep.
bool X11ProgramTest::Eventually(const std::function<bool()>& condition, int ms) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

unsigned long X11ProgramTest::MakeWindow(int width, int height) {
  Window root = DefaultRootWindow(display_);
  // No border and a black background, so any lit pixel was drawn by someone else.
  Window w = XCreateSimpleWindow(display_, root, 0, 0, width, height, 0, 0, 0);
  XMapRaised(display_, w);
  XSync(display_, False);
  ourWindows.push_back(w);
  return w;
}

void X11ProgramTest::ResizeWindow(unsigned long window, int width, int height) {
  XResizeWindow(display_, window, width, height);
  XSync(display_, False);
}

void X11ProgramTest::MoveWindow(unsigned long window, int x, int y) {
  XMoveWindow(display_, window, x, y);
  XSync(display_, False);
}

void X11ProgramTest::DestroyWindow(unsigned long window) {
  XDestroyWindow(display_, window);
  XSync(display_, False);
  // Otherwise TearDown would destroy it a second time.
  std::erase(ourWindows, window);
}

bool X11ProgramTest::ForeignWindowShown() {
  Window root, parent, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
    return false;
  bool shown = false;
  for (unsigned int i = 0; i < count && !shown; ++i) {
    XWindowAttributes a;
    shown = std::find(ourWindows.begin(), ourWindows.end(), children[i]) == ourWindows.end() &&
            XGetWindowAttributes(display_, children[i], &a) && a.map_state == IsViewable &&
            a.override_redirect;
  }
  if (children) XFree(children);
  return shown;
}

int DifferingPixels(const RgbImage& a, const RgbImage& b) {
  // Images of different sizes count as wholly different: 10 x 10 against 10 x 20 gives 300.
  if (a.width != b.width || a.height != b.height) return a.width * a.height + b.width * b.height;
  int n = 0;
  for (size_t i = 0; i < a.rgb.size(); i += 3)
    n += a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2];
  return n;
}

// Colour is 0xRRGGBB. Right and bottom are exclusive, and parts of the rectangle outside the shot
// are ignored.
int PixelsOfColour(const RgbImage& shot, uint32_t colour, int left, int top, int right,
                   int bottom) {
  int n = 0;
  for (int y = std::max(top, 0); y < std::min(bottom, shot.height); ++y) {
    for (int x = std::max(left, 0); x < std::min(right, shot.width); ++x) {
      const uint8_t* p = shot.pixel(x, y);
      n += (uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]) == colour;
    }
  }
  return n;
}

int LitPixels(const RgbImage& shot, int left, int top, int right, int bottom) {
  // The area must be clipped just as PixelsOfColour clips, or pixels outside the shot would count
  // as lit. Each side stops at 0, since two negative sides would multiply to a positive area.
  int area = std::max(0, std::min(right, shot.width) - std::max(left, 0)) *
             std::max(0, std::min(bottom, shot.height) - std::max(top, 0));
  return area - PixelsOfColour(shot, 0, left, top, right, bottom);
}

}  // namespace w16::testing
