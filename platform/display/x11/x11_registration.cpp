// W16_DISPLAY=x11: the saver full screen on the desktop (or one copy per
// monitor), a window of the size asked for, a host's window, or, for the
// configure dialogs, each top-level window an X window of its own.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "display/backend_registry.h"
#include "display/x11/x11_backend.h"
#include "display/x11/x11_scale.h"

namespace w16 {

namespace {

bool OneColour(const std::vector<uint8_t>& rgb) {
  for (size_t i = 3; i + 2 < rgb.size(); i += 3) {
    if (rgb[i] != rgb[0] || rgb[i + 1] != rgb[1] || rgb[i + 2] != rgb[2]) return false;
  }
  return true;
}

class PreparedX11 final : public PreparedDisplay {
 public:
  explicit PreparedX11(X11Options options) : options_(std::move(options)) {}

  bool GrabScreen(std::vector<uint8_t>* rgb) override {
    std::string error;
    if (options_.hostWindow) {
      unsigned long window = *options_.hostWindow;
      if (X11GrabHostScreenshot(window, width, height, rgb)) return true;
      if (!X11GrabUnderWindow(window, width, height, rgb, &error)) {
        std::fprintf(
            stderr,
            "w16: the host left no screenshot and the screen under its window cannot be read (%s); "
            "starting from the built-in picture\n",
            error.c_str());
        return false;
      }
      // The root window (-root by hand) is the desktop itself: a plain
      // desktop is still the picture the person expects to see worked on.
      if (window == 0) return true;
      // A locker covers the desktop with a blank window before it starts its
      // saver: one colour all over is that cover, no picture to work on, and a
      // melt of it would look like a dead saver. The built-in picture stands in.
      return !OneColour(*rgb);
    }
    if (const std::optional<MonitorArea>& m = options_.monitor)
      return X11GrabArea(m->x, m->y, m->width, m->height, width, height, rgb, &error);
    return X11GrabRoot(width, height, rgb, &error);
  }

  std::unique_ptr<DisplayBackend> Open(std::string* error) override {
    std::unique_ptr<X11Backend> backend = CreateX11Backend(options_, error, &failStatus);
    if (!backend) return nullptr;
    width = backend->screenWidth();
    height = backend->screenHeight();
    return backend;
  }

 private:
  X11Options options_;
};

std::unique_ptr<PreparedDisplay> Prepare(const DisplayRequest& request, std::string* error) {
  X11Options x;
  x.title = request.title;
  x.program = request.program;
  x.paletteColormap = request.depth == 8;
  x.fps = request.fps;
  x.takeInput = request.holdInput;
  x.ownedByActive = request.ownedByActive;
  int width = request.width, height = request.height;
  if (request.hostWindow) {
    x.hostWindow = request.hostWindow;
  } else if (const std::optional<MonitorArea>& m = request.monitor) {
    int scale = 1;
    if (!x11::ResolveScale(0, std::getenv("W16_SCALE"), m->width, m->height, &scale, error))
      return nullptr;
    width = m->width / scale;
    height = m->height / scale;
    x.monitor = m;
    x.takeInput = m->primary;
    // One colormap is installed at a time: each copy's would take the
    // others' away.
    x.paletteColormap = false;
    x.imageMemory = X11PrepareImageMemory(m->width, m->height);
  } else if (request.sizeGiven) {
    x.windowSize = std::make_pair(request.width, request.height);
  } else {
    std::pair<int, int> display;
    if (!X11DesktopSize(&width, &height, error, &display)) return nullptr;
    // The configure dialogs are ordinary windows on the desktop; only the
    // saver itself covers it.
    x.topLevelWindows = !request.saver;
    // The window's image, its pages faulted in while the desktop is read.
    if (!x.topLevelWindows) x.imageMemory = X11PrepareImageMemory(display.first, display.second);
  }
  auto prepared = std::make_unique<PreparedX11>(std::move(x));
  prepared->width = width;
  prepared->height = height;
  return prepared;
}

bool Available(const EnvironmentLookup& environment) {
  const char* display = environment("DISPLAY");
  return display && *display;
}

// The X server's display name as Xlib takes it when opening the display.
std::string SharedScreen() {
  const char* name = std::getenv("DISPLAY");
  return name ? name : "";
}

}  // namespace

const BackendEntry& X11BackendEntry() {
  static const BackendEntry entry{
      .name = "x11",
      .available = Available,
      .prepare = Prepare,
      .monitors = X11Monitors,
      .sharedScreen = SharedScreen,
      .capabilities = {.shown = true, .grabsDesktop = true, .hostsInWindow = true}};
  return entry;
}

}  // namespace w16
