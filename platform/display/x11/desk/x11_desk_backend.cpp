// The desktop-windows backend: opening the connection, the clock, frames,
// and following the program's top-level windows with X windows.
#include "display/x11/desk/x11_desk_backend.h"
#include "display/x11/x11_monitors.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <set>

#include "display/x11/x11_errors.h"
#include "display/x11/x11_scale.h"

namespace w16::x11 {

namespace {
constexpr int64_t kFrameMicros = 1'000'000 / 60;

// The window manager's _NET_ACTIVE_WINDOW, or 0.
Window ActiveWindow(Display* d, Window root, Atom netActiveWindow) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  Window active = 0;
  if (XGetWindowProperty(d, root, netActiveWindow, 0, 1, False, XA_WINDOW, &type, &format, &count,
                         &after, &data) == Success &&
      data && format == 32 && count == 1)
    active = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
  if (data) XFree(data);
  return active == root ? 0 : active;
}
}  // namespace

bool X11DeskBackend::Open(const X11Options& options, std::string* error) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    const char* name = std::getenv("DISPLAY");
    if (error) *error = std::string("cannot open the X display '") + (name ? name : "") + "'";
    return false;
  }
  context_.display = d;
  context_.program = options.program;
  InstallErrorHandlers();
  int screen = DefaultScreen(d);
  context_.root = RootWindow(d, screen);
  int desktopWidth = DisplayWidth(d, screen), desktopHeight = DisplayHeight(d, screen);
  // The dialogs appear on the primary monitor: its width sets the scale.
  MonitorArea primary = X11PrimaryMonitor(d);
  if (!ResolveScale(options.scale, std::getenv("W16_SCALE"), primary.width, primary.height,
                    &context_.scale, error)) {
    return false;
  }
  screenWidth_ = desktopWidth / context_.scale;
  screenHeight_ = desktopHeight / context_.scale;

  Visual* visual = DefaultVisual(d, screen);
  int depth = DefaultDepth(d, screen);
  context_.colormap = DefaultColormap(d, screen);
  if (visual->c_class != TrueColor || depth < 24) {
    XVisualInfo info;
    if (!XMatchVisualInfo(d, screen, 24, TrueColor, &info)) {
      if (error) *error = "the display has no 24-bit true-colour visual";
      return false;
    }
    visual = info.visual;
    depth = info.depth;
    context_.colormap = XCreateColormap(d, context_.root, visual, AllocNone);
  }
  context_.visual = visual;
  context_.depth = depth;
  PixelFormat& f = context_.format;
  f.redMask = static_cast<uint32_t>(visual->red_mask);
  f.greenMask = static_cast<uint32_t>(visual->green_mask);
  f.blueMask = static_cast<uint32_t>(visual->blue_mask);
  uint32_t all = depth >= 32 ? 0xFFFFFFFFu : (1u << depth) - 1;
  f.fillBits = depth >= 32 ? all & ~(f.redMask | f.greenMask | f.blueMask) : 0;

  context_.wmProtocols = XInternAtom(d, "WM_PROTOCOLS", False);
  context_.wmDeleteWindow = XInternAtom(d, "WM_DELETE_WINDOW", False);
  context_.utf8 = XInternAtom(d, "UTF8_STRING", False);
  context_.netWmName = XInternAtom(d, "_NET_WM_NAME", False);
  context_.netWmWindowType = XInternAtom(d, "_NET_WM_WINDOW_TYPE", False);
  context_.typeDialog = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  context_.typePopupMenu = XInternAtom(d, "_NET_WM_WINDOW_TYPE_POPUP_MENU", False);
  context_.netActiveWindow = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
  if (options.ownedByActive)
    startedFrom_ = ActiveWindow(d, context_.root, context_.netActiveWindow);
  context_.netWmMoveResize = XInternAtom(d, "_NET_WM_MOVERESIZE", False);

  Bool supported = False;
  detectableRepeat_ = XkbSetDetectableAutoRepeat(d, True, &supported) && supported;
  if (!term_.Install()) {
    if (error) *error = "cannot set up the SIGTERM handler";
    return false;
  }
  start_ = std::chrono::steady_clock::now();
  return true;
}

X11DeskBackend::~X11DeskBackend() {
  if (!context_.display) return;
  windows_.clear();
  if (context_.colormap &&
      context_.colormap != DefaultColormap(context_.display, DefaultScreen(context_.display)))
    XFreeColormap(context_.display, context_.colormap);
  XCloseDisplay(context_.display);
}

uint32_t X11DeskBackend::Now() {
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now() - start_)
                                   .count());
}

void X11DeskBackend::WaitUntil(uint32_t deadline) {
  for (;;) {
    Pump();
    if (!input_.empty()) return;
    uint32_t now = Now();
    if (deadline != kForever && now >= deadline) return;
    int timeout = deadline == kForever ? -1 : static_cast<int>(deadline - now);
    pollfd fds[2] = {{ConnectionNumber(context_.display), POLLIN, 0}, {term_.fd(), POLLIN, 0}};
    int ready = poll(fds, 2, timeout);
    if (ready < 0 && errno != EINTR) return;
    if (fds[1].revents & POLLIN) term_.Drain();
  }
}

bool X11DeskBackend::PollInput(InputEvent* event) {
  // A read of the connection is a system call: a few a frame at most.
  Pump(std::chrono::steady_clock::now() - lastRead_ >= std::chrono::milliseconds(4));
  if (input_.empty()) return false;
  *event = input_.front();
  input_.pop_front();
  return true;
}

uint32_t X11DeskBackend::NextFrameTime(uint32_t now) {
  return std::max(now, static_cast<uint32_t>((nextFrameMicros_ + 999) / 1000));
}

unsigned long X11DeskBackend::window() const {
  DeskWindow* w = const_cast<X11DeskBackend*>(this)->Find(active_);
  return w ? w->window() : 0;
}

void X11DeskBackend::Present(Screen& screen) {
  bool all = false;
  if (screen.depth() == 8 && (!lutValid_ || screen.paletteVersion() != lutVersion_)) {
    lut_ = BuildIndexLut(screen.systemPalette(), context_.format);
    lutVersion_ = screen.paletteVersion();
    lutValid_ = true;
    all = true;
  }
  DirtyRect whole{0, 0, screen.width(), screen.height()};
  DirtyRect r = all ? whole : screen.dirty();
  // Each window takes only its own pixels (own_parts.h): the window manager
  // or the user may put a dialog elsewhere than over the part of its owner
  // it covers on the screen. A new window takes all of its own.
  for (auto& [id, w] : windows_) {
    if (r.empty() && w->converted()) continue;
    parts_.clear();
    stack_.OwnParts(id, w->converted() ? r : whole, &parts_);
    w->Show(screen, lut_.data(), parts_);
  }
  screen.ClearDirty();
  XFlush(context_.display);
  nextFrameMicros_ = std::chrono::duration_cast<std::chrono::microseconds>(
                         std::chrono::steady_clock::now() - start_)
                         .count() +
                     kFrameMicros;
}

void X11DeskBackend::TopLevelWindowsChanged(const std::vector<TopLevelWindow>& windows,
                                            uintptr_t active) {
  stack_.Set(windows);
  std::set<uintptr_t> shown;
  for (const TopLevelWindow& t : windows) shown.insert(t.id);
  for (auto it = windows_.begin(); it != windows_.end();) {
    if (shown.count(it->first)) {
      ++it;
      continue;
    }
    if (it->second->window() == xFocus_) xFocus_ = 0;
    it = windows_.erase(it);
  }
  // Bottom first: an owner is there before the windows it owns.
  std::vector<DeskWindow*> fresh;
  for (const TopLevelWindow& t : windows) {
    DeskWindow* owner = t.owner != t.id ? Find(t.owner) : nullptr;
    Window transientFor = owner ? owner->window() : 0;
    if (!t.owner && t.framed) transientFor = startedFrom_;
    if (DeskWindow* w = Find(t.id)) {
      w->Update(t, transientFor);
      continue;
    }
    int dx = owner ? owner->childOffsetX(t.framed) : 0;
    int dy = owner ? owner->childOffsetY(t.framed) : 0;
    auto w = std::make_unique<DeskWindow>(context_, t, transientFor, dx, dy);
    fresh.push_back(w.get());
    windows_.emplace(t.id, std::move(w));
  }
  for (DeskWindow* w : fresh) w->Map();
  if (active != active_) {
    active_ = active;
    DeskWindow* w = Find(active);
    if (w && w->window() != xFocus_) {
      if (w->mapped())
        AskFocus(*w);
      else
        focusWanted_ = active;
    }
  }
  XFlush(context_.display);
}

DeskWindow* X11DeskBackend::FindX(Window window) {
  for (auto& [id, w] : windows_)
    if (w->window() == window) return w.get();
  return nullptr;
}

DeskWindow* X11DeskBackend::Find(uintptr_t id) {
  auto it = windows_.find(id);
  return it == windows_.end() ? nullptr : it->second.get();
}

void X11DeskBackend::AskFocus(DeskWindow& w) {
  Display* d = context_.display;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w.window();
  e.xclient.message_type = context_.netActiveWindow;
  e.xclient.format = 32;
  e.xclient.data.l[0] = 1;  // asked by the application
  e.xclient.data.l[1] = CurrentTime;
  e.xclient.data.l[2] = static_cast<long>(xFocus_);
  XSendEvent(d, context_.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  // Without a window manager nobody answers that.
  ErrorTrap trap(d);
  XSetInputFocus(d, w.window(), RevertToParent, CurrentTime);
  trap.Check();
}

// The window has no frame of the window manager's (x11_desk_window.cpp):
// its own caption is the only title bar, so a drag of it, or the system
// menu's Move, asks the window manager to move it as its frame would.
void X11DeskBackend::MoveTopLevelWindow(uintptr_t id, bool byKeyboard) {
  DeskWindow* w = Find(id);
  if (!w || !w->mapped()) return;
  Display* d = context_.display;
  Window root = 0, child = 0;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned int buttons = 0;
  if (!XQueryPointer(d, w->window(), &root, &child, &rootX, &rootY, &x, &y, &buttons)) return;
  // A click already over: nothing to drag, and a move begun now would
  // follow the pointer until the next one.
  if (!byKeyboard && !(buttons & Button1Mask)) return;
  constexpr long kMove = 8, kMoveByKeyboard = 10;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w->window();
  e.xclient.message_type = context_.netWmMoveResize;
  e.xclient.format = 32;
  e.xclient.data.l[0] = rootX;
  e.xclient.data.l[1] = rootY;
  e.xclient.data.l[2] = byKeyboard ? kMoveByKeyboard : kMove;
  e.xclient.data.l[3] = byKeyboard ? 0 : Button1;
  e.xclient.data.l[4] = 1;  // asked by the application
  // The press's own hold of the pointer is the window manager's to take.
  XUngrabPointer(d, CurrentTime);
  XSendEvent(d, context_.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XFlush(d);
}

}  // namespace w16::x11
