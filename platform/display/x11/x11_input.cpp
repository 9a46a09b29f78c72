// X events: input becomes InputEvents for the platform; exposure, resizes
// and the window manager's close request are handled here too.
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "display/x11/x11_backend_impl.h"
#include "display/x11/x11_key_event.h"

namespace w16::x11 {

void X11BackendImpl::Pump(bool readConnection) {
  if (int ended = term_.Take())
    Push(InputEvent{.kind = InputEvent::Kind::Close, .signal = static_cast<uint8_t>(ended)});
  // One read of the connection at most: the queue is then handled as it is.
  int mode = readConnection ? QueuedAfterFlush : QueuedAlready;
  if (readConnection) clock_.ConnectionRead();
  for (int n = XEventsQueued(display_, mode); n > 0; n = XEventsQueued(display_, QueuedAlready)) {
    XEvent event;
    XNextEvent(display_, &event);
    Handle(event);
  }
  KeepOnTop();
}

// One case an X event: what it does is in the handler it names.
void X11BackendImpl::Handle(XEvent& event) {
  if (event.type == image_.completionEvent() && event.type != 0) {
    image_.PutRead(event);
    return;
  }
  switch (event.type) {
    case Expose:
      HandleExpose(event.xexpose);
      break;
    case GraphicsExpose:
      HandleGraphicsExpose(event.xgraphicsexpose);
      break;
    case ConfigureNotify:
      if (event.xconfigure.window == window_) HandleConfigure(event.xconfigure);
      break;
    case VisibilityNotify:
      if (event.xvisibility.window == window_ && event.xvisibility.state != VisibilityUnobscured)
        Covered();
      break;
    case MapNotify:
      // Another window mapped (the root's children are watched full screen).
      if (event.xmap.window != window_ && event.xmap.event != window_) Covered();
      break;
    case UnmapNotify:
      if (event.xunmap.window == window_ && event.xunmap.event == window_) Unmapped();
      break;
    case DestroyNotify:
      // The host closed its window: our work there is done.
      if (hosted_ && event.xdestroywindow.window == window_) std::_Exit(0);
      break;
    case ClientMessage:
      HandleClientMessage(event.xclient);
      break;
    case ColormapNotify:
      if (event.xcolormap.window == window_) HandleColormap(event.xcolormap);
      break;
    case MappingNotify:
      XRefreshKeyboardMapping(&event.xmapping);
      break;
    case KeyPress:
    case KeyRelease:
      if (!hosted_) HandleKey(event.xkey, event.type == KeyPress);
      break;
    case ButtonPress:
    case ButtonRelease:
      if (!hosted_) HandleButton(event.xbutton, event.type == ButtonPress);
      break;
    case MotionNotify:
      if (!hosted_) {
        Push(PointerEvent(InputEvent::Kind::MouseMove, event.xmotion.x, event.xmotion.y));
      }
      break;
    case FocusIn:
    case FocusOut:
      if (!hosted_) HandleFocus(event.xfocus);
      break;
    default:
      break;
  }
}

void X11BackendImpl::HandleExpose(const XExposeEvent& e) {
  if (fps_.open() && e.window == fps_.window() && e.count == 0) fps_.Draw();
  if (e.window == window_) Exposed(DirtyRect{e.x, e.y, e.x + e.width, e.y + e.height}, e.count);
}

void X11BackendImpl::HandleGraphicsExpose(const XGraphicsExposeEvent& e) {
  // A move copied from a part of the window that was covered.
  if (e.drawable == window_) Exposed(DirtyRect{e.x, e.y, e.x + e.width, e.y + e.height}, e.count);
}

void X11BackendImpl::HandleClientMessage(const XClientMessageEvent& message) {
  if (closeButton_.Pressed(message)) Push(InputEvent{.kind = InputEvent::Kind::Close});
}

void X11BackendImpl::HandleButton(const XButtonEvent& button, bool down) {
  // X buttons 1, 2, 3 are left, middle, right; the wheel (4, 5) is not a button here.
  static constexpr uint8_t kButtons[] = {0, 2, 1};
  unsigned int b = button.button;
  if (b < 1 || b > 3) return;
  InputEvent e = PointerEvent(down ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp,
                              button.x, button.y);
  e.button = kButtons[b - 1];
  Push(e);
}

void X11BackendImpl::HandleKey(XKeyEvent& key, bool down) {
  InputEvent e;
  if (KeyInput(display_, key, down, detectableRepeat_, &e)) Push(e);
}

void X11BackendImpl::HandleFocus(const XFocusChangeEvent& focus) {
  // The server ended our hold of the keyboard.
  if (focus.type == FocusOut && focus.mode == NotifyUngrab && focus.window == window_)
    HoldMayBeLost();
  if (!focus_.Changed(focus)) return;
  Push(InputEvent{.kind = focus_.focused() ? InputEvent::Kind::Activate
                                           : InputEvent::Kind::Deactivate});
}

void X11BackendImpl::HandleConfigure(const XConfigureEvent& configure) {
  // Our own windows keep their size; a foreign one may change at will.
  if (!hosted_) return;
  if (configure.width == size_.width() && configure.height == size_.height()) return;
  if (!size_.Holds(configure.width, configure.height)) return;
  size_.Set(configure.width, configure.height);
  fps_.Place(size_.height());
  std::string error;
  if (!image_.Create(display_, visual_.visual(), visual_.depth(), size_.width(), size_.height(),
                     sharedMemory_, &error)) {
    std::fprintf(stderr, "x11: %s\n", error.c_str());  // Present shows nothing until the next size
  }
  convertAll_ = true;
  input_.Resized();
}

void X11BackendImpl::HandleColormap(const XColormapEvent& colormap) {
  if (!colormap_.palette() || colormap.c_new || colormap.state != ColormapUninstalled) return;
  if (colormap_.PutBack(NowMicros())) {
    colormap_.Install(display_);
    XFlush(display_);  // a still screen sends nothing else to flush it
    return;
  }
  // Put back it would only be taken again: the window's pixels become
  // colours, which show right whichever colormap is installed, ours holding
  // each channel's value as itself.
  std::fprintf(stderr,
               "x11: the window manager keeps taking the colormap; converting colours instead\n");
  colormap_.StopPalette(display_, visual_.format());
  lut_.Invalidate();
  convertAll_ = true;
  // A still screen (a dialog) has no next frame to show the colours.
  RepaintConverted();
}

void X11BackendImpl::Exposed(const DirtyRect& r, int more) {
  // Nothing has been drawn yet, and the first frame sends the whole image.
  if (!shown_.any()) return;
  exposed_.Add(r);
  if (more == 0) PutExposed();
}

InputEvent X11BackendImpl::PointerEvent(InputEvent::Kind kind, int x, int y) const {
  InputEvent e{.kind = kind};
  // A held button keeps reporting outside the window: keep to the screen.
  e.x = static_cast<int16_t>(size_.ScreenX(x));
  e.y = static_cast<int16_t>(size_.ScreenY(y));
  return e;
}

}  // namespace w16::x11
