// The display backend for X11, speaking Xlib directly. Standalone it shows
// the emulated screen in one window covering every monitor (or, for
// previews, a window of a chosen size) with whole-number scaling; hosted it
// draws into a window another program gives it and takes no input.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/backend.h"
#include "display/x11/x11_monitors.h"

namespace w16 {

namespace x11 {
class ImageMemory;
}

// hostWindow value for the root window.
constexpr unsigned long kX11RootWindow = 0;

struct X11Options {
  // A normal window of this emulated size (times the scale), for previews.
  std::optional<std::pair<int, int>> windowSize;
  // Display pixels per emulated pixel; 0: W16_SCALE, else automatic.
  int scale = 0;
  // Draw into this foreign window (hosted mode) instead of one of our own.
  std::optional<unsigned long> hostWindow;
  // Without windowSize: cover the whole desktop and hold the keyboard and
  // pointer (true), or a normal window of the desktop's size (false).
  bool fullscreen = true;
  // Full screen on this monitor only (one copy of the saver per monitor).
  std::optional<MonitorArea> monitor;
  // False: draw only, leaving the keyboard and pointer to the copy on the
  // primary monitor, which holds the pointer on its monitor as a single
  // monitor would.
  bool takeInput = true;
  std::string title = "w16";
  // The program's name in lower case: its windows' class.
  std::string program = "w16";
  // False: plain XPutImage even when MIT-SHM is there.
  bool sharedMemory = true;
  // The emulated screen is 8-bit: a full-screen window shows its palette
  // through a writable colormap where the display allows it.
  bool paletteColormap = false;
  // Memory for the window's image made ready beforehand
  // (X11PrepareImageMemory); used when it is large enough.
  std::shared_ptr<x11::ImageMemory> imageMemory;
  // A frames-per-second readout in the bottom left corner (-fps).
  bool fps = false;
  // No window of the screen: each of the program's top-level windows shows
  // as an ordinary X window of its own, framed and moved by the window
  // manager, nothing grabbed (the configure dialogs). The emulated screen
  // has the desktop's size, so windows stand where the program puts them.
  bool topLevelWindows = false;
  // With topLevelWindows: the program's ownerless windows belong to the
  // window that was active on the desktop when it started (/c).
  bool ownedByActive = false;
};

class X11Backend : public DisplayBackend {
 public:
  // The emulated screen the window holds: the window's size over the scale.
  virtual int screenWidth() const = 0;
  virtual int screenHeight() const = 0;
  virtual int scale() const = 0;
  virtual unsigned long window() const = 0;
  // Hosted: TakeResize reports the foreign window's new size.
};

// Null with a message when the display, the window or the visual will not do,
// and in failStatus an exit status of its own where the failure has one
// (w16/exit_status.h), else 0.
std::unique_ptr<X11Backend> CreateX11Backend(const X11Options& options, std::string* error,
                                             int* failStatus = nullptr);

// The size of the whole desktop (every monitor as one screen) over the scale,
// and when asked, in display pixels.
bool X11DesktopSize(int* width, int* height, std::string* error,
                    std::pair<int, int>* displayPixels = nullptr);
// Starts making memory ready for the image of a window of width x height
// display pixels, to be passed in X11Options (null for no pixels; unused
// where the system has no memory to share). Worth it for a large window.
std::shared_ptr<x11::ImageMemory> X11PrepareImageMemory(int width, int height);
// What the desktop shows now, resampled to width x height RGB bytes. Call it
// before the backend's window maps.
bool X11GrabRoot(int width, int height, std::vector<uint8_t>* rgb, std::string* error);
// What the desktop shows in the w x h display pixels at x, y (a monitor),
// resampled like X11GrabRoot.
bool X11GrabArea(int x, int y, int w, int h, int width, int height, std::vector<uint8_t>* rgb,
                 std::string* error);
// What the screen shows where the window is (the root window's image there),
// resampled like X11GrabRoot: the desktop under a host's window when the
// host leaves no screenshot.
bool X11GrabUnderWindow(unsigned long window, int width, int height, std::vector<uint8_t>* rgb,
                        std::string* error);
// The desktop picture a screen saver host leaves in the _SCREENSAVER_SCREENSHOT
// property of the window (or else of the root), resampled like X11GrabRoot;
// false when there is none.
bool X11GrabHostScreenshot(unsigned long window, int width, int height, std::vector<uint8_t>* rgb);

}  // namespace w16
