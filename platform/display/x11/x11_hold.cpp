#include "display/x11/x11_hold.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <chrono>
#include <cstdio>

#include "core/quoted.h"
#include "display/x11/x11_errors.h"

namespace w16::x11 {

namespace {

constexpr long kPointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;

// The window's class (its program's name), else its title; empty if none.
std::string WindowName(Display* display, Window window) {
  XClassHint hint{};
  std::string name;
  if (XGetClassHint(display, window, &hint)) {
    if (hint.res_name) name = hint.res_name;
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
  }
  char* title = nullptr;
  if (name.empty() && XFetchName(display, window, &title) && title) {
    name = title;
    XFree(title);
  }
  return name;
}

// _NET_WM_PID, or 0.
unsigned long WindowProcess(Display* display, Window window) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  unsigned long pid = 0;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), 0, 1, False,
                         XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
      data && format == 32 && count == 1) {
    pid = *reinterpret_cast<unsigned long*>(data);
  }
  if (data) XFree(data);
  return pid;
}

// A window that stands for a saver or locker: viewable, above the window
// manager's reach and covering a monitor's worth of the screen at least.
bool CoversTheScreen(Display* display, Window window) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(display, window, &a) || a.map_state != IsViewable ||
      !a.override_redirect)
    return false;
  int screen = DefaultScreen(display);
  return int64_t{a.width} * a.height * 4 >=
         int64_t{DisplayWidth(display, screen)} * DisplayHeight(display, screen);
}

}  // namespace

bool InputHold::TryTake(Display* display, Window window) {
  if (!keyboard_) {
    keyboard_ = XGrabKeyboard(display, window, True, GrabModeAsync, GrabModeAsync, CurrentTime) ==
                GrabSuccess;
  }
  if (!pointer_) {
    pointer_ = XGrabPointer(display, window, False, kPointerEvents, GrabModeAsync, GrabModeAsync,
                            window, None, CurrentTime) == GrabSuccess;
  }
  return held();
}

bool InputHold::Take(Display* display, Window window, int ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!TryTake(display, window) && std::chrono::steady_clock::now() < end) poll(nullptr, 0, 50);
  return held();
}

bool InputHold::Renew(Display* display, Window window) {
  Forget();
  return TryTake(display, window);
}

void InputHold::Release(Display* display) {
  if (keyboard_) XUngrabKeyboard(display, CurrentTime);
  if (pointer_) XUngrabPointer(display, CurrentTime);
  Forget();
}

std::string InputHold::Missing() const {
  if (!keyboard_ && !pointer_) return "the keyboard and pointer";
  return keyboard_ ? "the pointer" : "the keyboard";
}

std::string DescribeHolder(Display* display, Window ours) {
  ErrorTrap trap(display);  // a window may go while it is looked at
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  std::string holder;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
    // Top first.
    for (unsigned int i = count; i-- > 0 && holder.empty();) {
      if (children[i] == ours || !CoversTheScreen(display, children[i])) continue;
      std::string name = WindowName(display, children[i]);
      char id[32];
      std::snprintf(id, sizeof id, "0x%lx", children[i]);
      holder =
          "the full-screen window on top is " + (name.empty() ? std::string(id) : Quoted(name));
      if (unsigned long pid = WindowProcess(display, children[i]))
        holder += " (process " + std::to_string(pid) + ")";
    }
  }
  if (children) XFree(children);
  return holder.empty() ? "another program holds them (X does not say which)"
                        : "another program holds them; " + holder;
}

}  // namespace w16::x11
