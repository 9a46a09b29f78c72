// Opening the backend: the display connection, the window we draw into, its
// visual and the image that mirrors it.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <cstdio>
#include <cstdlib>

#include "core/quoted.h"
#include "display/x11/x11_backend_impl.h"
#include "display/x11/x11_colormap.h"
#include "display/x11/x11_errors.h"
#include "display/x11/x11_identity.h"
#include "display/x11/x11_monitors.h"
#include "display/x11/x11_scale.h"

namespace w16::x11 {

namespace {

constexpr long kInputMask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | FocusChangeMask | ExposureMask |
                            StructureNotifyMask | ColormapChangeMask | VisibilityChangeMask;
// A copy on another monitor than the primary one only draws.
constexpr long kDrawOnlyMask =
    ExposureMask | StructureNotifyMask | ColormapChangeMask | VisibilityChangeMask;
// Larger than any display; keeps a wild W16_SCREEN from asking for gigabytes.
constexpr int kMaxWindowSide = 16384;

std::string Hex(unsigned long value) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%lx", value);
  return text;
}

}  // namespace

bool X11BackendImpl::Open(const X11Options& options, std::string* error) {
  display_ = XOpenDisplay(nullptr);
  if (!display_) {
    const char* name = std::getenv("DISPLAY");
    if (error) *error = "cannot open the X display " + Quoted(name ? name : "");
    return false;
  }
  InstallErrorHandlers();
  sharedMemory_ = options.sharedMemory;
  bool ok = options.hostWindow ? OpenHosted(*options.hostWindow == kX11RootWindow
                                                ? DefaultRootWindow(display_)
                                                : static_cast<Window>(*options.hostWindow),
                                            options, error)
                               : OpenOwnWindow(options, error);
  if (!ok) return false;
  if (!image_.Create(display_, visual_.visual(), visual_.depth(), size_.width(), size_.height(),
                     sharedMemory_, error, options.imageMemory.get())) {
    return false;
  }
  // The server's first read of a shared image faults in its own mapping of
  // it, which takes as long as a few frames at 4K: the black image is sent
  // now, to a window that shows black already, so that the server does that
  // while the first frame is made ready.
  if (ownWindow_ && image_.shared() && visual_.format().Pack(0, 0, 0) == 0) {
    image_.Put(window_, gc_, 0, 0, size_.width(), size_.height());
    XFlush(display_);
  }
  if (options.fps &&
      !fps_.Open(display_, window_, size_.height(), visual_.format().Pack(255, 255, 255),
                 visual_.format().Pack(0, 0, 0), NowMicros())) {
    std::fprintf(stderr, "x11: no font for the -fps readout\n");
  }
  if (!term_.Install()) {
    if (error) *error = "cannot set up the SIGTERM handler";
    return false;
  }
  clock_.Start();
  return true;
}

bool X11BackendImpl::OpenHosted(Window window, const X11Options& options, std::string* error) {
  hosted_ = true;
  window_ = window;
  XWindowAttributes attributes;
  {
    ErrorTrap trap(display_);
    // Only the window's shape and exposure: its input belongs to its owner.
    // Watched before its size is read, so that no change falls between.
    XSelectInput(display_, window, StructureNotifyMask | ExposureMask);
    if (trap.Check() != 0) {
      if (error) *error = "there is no window " + Hex(window) + " to watch on the display";
      return false;
    }
    if (!XGetWindowAttributes(display_, window, &attributes) || trap.Check() != 0) {
      if (error) *error = "there is no window " + Hex(window) + " on the display";
      return false;
    }
  }
  if (!visual_.Use(attributes.visual, attributes.depth, error)) return false;
  int scale = 1;
  if (!ResolveScale(options.scale, std::getenv("W16_SCALE"), attributes.width, attributes.height,
                    &scale, error)) {
    return false;
  }
  size_.SetScale(scale);
  size_.Set(attributes.width, attributes.height);
  if (!size_.Holds(attributes.width, attributes.height)) {
    if (error) *error = "window " + Hex(window) + " is too small to draw in";
    return false;
  }
  gc_ = XCreateGC(display_, window, 0, nullptr);
  SetHostedWindow(window);
  return true;
}

namespace {

// A window of size screen pixels at scale, within what X can address.
bool ScaledWindowSize(std::pair<int, int> size, int scale, int* width, int* height,
                      std::string* error) {
  auto [w, h] = size;
  if (w <= 0 || h <= 0 || int64_t{w} * scale > kMaxWindowSide ||
      int64_t{h} * scale > kMaxWindowSide) {
    if (error) *error = "the window size is out of range";
    return false;
  }
  *width = w * scale;
  *height = h * scale;
  return true;
}

}  // namespace

bool X11BackendImpl::OpenOwnWindow(const X11Options& options, std::string* error) {
  int screen = DefaultScreen(display_);
  Window root = RootWindow(display_, screen);
  MonitorArea area = options.monitor.value_or(
      MonitorArea{0, 0, DisplayWidth(display_, screen), DisplayHeight(display_, screen), true});
  int desktopWidth = area.width;
  int desktopHeight = area.height;
  takeInput_ = options.takeInput;
  // A window on one monitor takes that monitor's scale; any other (a preview
  // of the size asked for, the desktop of one monitor) the primary one's,
  // never the whole desktop's.
  MonitorArea scaleArea = options.monitor ? *options.monitor : X11PrimaryMonitor(display_);
  int scale = 1;
  if (!ResolveScale(options.scale, std::getenv("W16_SCALE"), scaleArea.width, scaleArea.height,
                    &scale, error)) {
    return false;
  }
  size_.SetScale(scale);
  bool fullscreen = options.fullscreen && !options.windowSize;
  int width = desktopWidth;
  int height = desktopHeight;
  if (options.windowSize && !ScaledWindowSize(*options.windowSize, scale, &width, &height, error)) {
    return false;
  }
  size_.Set(width, height);

  bool colormapAllowed = true;
  if (!ResolveColormapSetting(std::getenv("W16_COLORMAP"), &colormapAllowed, error)) return false;
  Visual* visual = nullptr;
  int depth = 0;
  if (options.paletteColormap && fullscreen && colormapAllowed &&
      !CompositorRunning(display_, screen)) {
    visual = FindColormapVisual(display_, screen, &depth);
    if (visual) colormap_.MakePalette(display_, root, visual);
  }
  // Else a true-colour visual; the default one nearly always is.
  if (!visual) {
    visual = DefaultVisual(display_, screen);
    depth = DefaultDepth(display_, screen);
  }
  if (!colormap_.palette() && (visual->c_class != TrueColor || depth < 24)) {
    XVisualInfo info;
    if (!XMatchVisualInfo(display_, screen, 24, TrueColor, &info)) {
      if (error) *error = "the display has no 24-bit true-colour visual";
      return false;
    }
    visual = info.visual;
    depth = info.depth;
    colormap_.MakePlain(display_, root, visual);
  }
  if (!visual_.Use(visual, depth, error)) return false;

  XSetWindowAttributes attributes{};
  attributes.background_pixel = visual_.format().Pack(0, 0, 0);
  attributes.border_pixel = 0;
  attributes.colormap = colormap_.id() ? colormap_.id() : DefaultColormap(display_, screen);
  attributes.override_redirect = fullscreen ? True : False;
  attributes.event_mask = takeInput_ ? kInputMask : kDrawOnlyMask;
  window_ = XCreateWindow(
      display_, root, area.x, area.y, size_.width(), size_.height(), 0, depth, InputOutput, visual,
      CWBackPixel | CWBorderPixel | CWColormap | CWOverrideRedirect | CWEventMask, &attributes);
  if (!window_) {
    if (error) *error = "cannot create a window";
    return false;
  }
  ownWindow_ = true;
  SetWindowManagerHints(options);
  Bool supported = False;
  detectableRepeat_ = XkbSetDetectableAutoRepeat(display_, True, &supported) && supported;
  gc_ = XCreateGC(display_, window_, 0, nullptr);
  return MapOwnWindow(fullscreen, error);
}

bool X11BackendImpl::MapOwnWindow(bool fullscreen, std::string* error) {
  XMapRaised(display_, window_);
  colormap_.Install(display_);
  WaitForMap();
  if (!fullscreen) return true;
  StayOnTop();
  if (!takeInput_) return true;
  XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
  return TakeHold(error);
}

void X11BackendImpl::SetWindowManagerHints(const X11Options& options) {
  XStoreName(display_, window_, options.title.c_str());
  Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
  XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_NAME", False), utf8, 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(options.title.c_str()),
                  static_cast<int>(options.title.size()));
  SetProgramIdentity(display_, window_, options.program);

  closeButton_.Ask(display_, window_);

  XWMHints* wmHints = XAllocWMHints();
  if (wmHints) {
    wmHints->flags = InputHint | StateHint;
    wmHints->input = True;  // keys come to us when the window manager says so
    wmHints->initial_state = NormalState;
    XSetWMHints(display_, window_, wmHints);
    XFree(wmHints);
  }

  // The emulated screen has one size: the window keeps it, and the window
  // manager's frame (its only title bar) offers no maximise.
  SetMotifHints(display_, window_, kMotifMove | kMotifMinimize | kMotifClose,
                kMotifBorder | kMotifTitle | kMotifMenu | kMotifMinimizeButton);
  XSizeHints* hints = XAllocSizeHints();
  if (hints) {
    hints->flags = PMinSize | PMaxSize;
    hints->min_width = hints->max_width = size_.width();
    hints->min_height = hints->max_height = size_.height();
    XSetWMNormalHints(display_, window_, hints);
    XFree(hints);
  }
}

void X11BackendImpl::WaitForMap() {
  // A window manager may take a moment; drawing before the map is lost.
  XEvent event;
  for (int waited = 0; waited < 2000; waited += 10) {
    if (XCheckTypedWindowEvent(display_, window_, MapNotify, &event)) return;
    pollfd fd{ConnectionNumber(display_), POLLIN, 0};
    poll(&fd, 1, 10);
  }
}

X11BackendImpl::~X11BackendImpl() {
  if (!display_) return;
  top_.Release(display_);
  image_.Reset();
  fps_.Close();
  if (ownWindow_) XDestroyWindow(display_, window_);
  cursor_.Free(display_);
  if (gc_) XFreeGC(display_, gc_);
  clipped_.Free(display_);
  colormap_.Free(display_);
  if (hosted_) {
    // Finish quietly whatever is in flight before the window stops being ours.
    XSync(display_, False);
    SetHostedWindow(0);
  }
  XCloseDisplay(display_);
}

}  // namespace w16::x11
