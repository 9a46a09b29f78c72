// X events of the desktop windows: pointer input is mapped back to the
// emulated screen by the window's place there, keys go to the program as
// they come, the window manager's focus and close button become the
// program's activation and the system menu's Close.
#include <X11/Xutil.h>

#include <algorithm>
#include <csignal>

#include "display/x11/desk/x11_desk_backend.h"
#include "display/x11/x11_key_event.h"

namespace w16::x11 {

void X11DeskBackend::Pump(bool readConnection) {
  if (int ended = term_.Take())
    Push(InputEvent{.kind = InputEvent::Kind::Close, .signal = static_cast<uint8_t>(ended)});
  Display* d = context_.display;
  int mode = readConnection ? QueuedAfterFlush : QueuedAlready;
  if (readConnection) lastRead_ = std::chrono::steady_clock::now();
  for (int n = XEventsQueued(d, mode); n > 0; n = XEventsQueued(d, QueuedAlready)) {
    XEvent event;
    XNextEvent(d, &event);
    Handle(event);
  }
  for (auto& [id, w] : windows_) w->SendExposed();
  ReportFocus();
}

void X11DeskBackend::Handle(XEvent& event) {
  using Kind = InputEvent::Kind;
  DeskWindow* w = FindX(event.xany.window);
  if (!w) {
    if (event.type == MappingNotify) XRefreshKeyboardMapping(&event.xmapping);
    return;
  }
  switch (event.type) {
    case Expose:
      w->Exposed(event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height);
      break;
    case MapNotify:
      w->Mapped();
      if (focusWanted_ && Find(focusWanted_) == w) {
        focusWanted_ = 0;
        AskFocus(*w);
      }
      break;
    case ConfigureNotify:
      w->Configured();
      break;
    case ClientMessage:
      if (event.xclient.message_type == context_.wmProtocols &&
          static_cast<Atom>(event.xclient.data.l[0]) == context_.wmDeleteWindow) {
        Push(InputEvent{.kind = Kind::CloseWindow, .window = w->emulated().id});
      }
      break;
    case KeyPress:
    case KeyRelease: {
      InputEvent e;
      if (KeyInput(context_.display, event.xkey, event.type == KeyPress, detectableRepeat_, &e))
        Push(e);
      break;
    }
    case ButtonPress:
    case ButtonRelease: {
      // X buttons 1, 2, 3 are left, middle, right; the wheel is no button here.
      static constexpr uint8_t kButtons[] = {0, 2, 1};
      unsigned int b = event.xbutton.button;
      if (b < 1 || b > 3) break;
      Pointer(event.type == ButtonPress ? Kind::ButtonDown : Kind::ButtonUp, *w, event.xbutton.x,
              event.xbutton.y, kButtons[b - 1]);
      break;
    }
    case MotionNotify:
      Pointer(Kind::MouseMove, *w, event.xmotion.x, event.xmotion.y);
      break;
    case FocusIn:
    case FocusOut:
      FocusChanged(event.xfocus);
      break;
    default:
      break;
  }
}

void X11DeskBackend::Pointer(InputEvent::Kind kind, const DeskWindow& w, int x, int y,
                             uint8_t button) {
  InputEvent e{.kind = kind, .button = button, .window = w.emulated().id};
  // A held button keeps reporting outside the window: keep to the screen.
  e.x =
      static_cast<int16_t>(std::clamp(w.ScreenX(std::max(x, 0)), 0, std::max(screenWidth_ - 1, 0)));
  e.y = static_cast<int16_t>(
      std::clamp(w.ScreenY(std::max(y, 0)), 0, std::max(screenHeight_ - 1, 0)));
  Push(e);
}

void X11DeskBackend::FocusChanged(const XFocusChangeEvent& focus) {
  if (focus.mode == NotifyGrab || focus.mode == NotifyUngrab) return;
  if (focus.detail == NotifyPointer || focus.detail == NotifyInferior) return;
  if (focus.type == FocusIn)
    xFocus_ = focus.window;
  else if (xFocus_ == focus.window)
    xFocus_ = 0;
}

void X11DeskBackend::ReportFocus() {
  // Judged once the queue is handled, so that the focus passing from one of
  // our windows to another is no loss of the focus by the program.
  if (xFocus_ == focusReported_) return;
  focusReported_ = xFocus_;
  if (!xFocus_) {
    if (appActive_) Push(InputEvent{.kind = InputEvent::Kind::Deactivate});
    appActive_ = false;
    return;
  }
  if (!appActive_) Push(InputEvent{.kind = InputEvent::Kind::Activate});
  appActive_ = true;
  DeskWindow* w = FindX(xFocus_);
  if (!w) return;
  DeskWindow* active = Find(active_);
  // A window its modal dialog has disabled hands the focus to the dialog.
  if (!w->emulated().enabled && active && active != w && active->mapped()) {
    AskFocus(*active);
    return;
  }
  Push(InputEvent{.kind = InputEvent::Kind::FocusWindow, .window = w->emulated().id});
}

void X11DeskBackend::Push(const InputEvent& event) {
  // Only the latest position of a run of moves matters.
  if (event.kind == InputEvent::Kind::MouseMove && !input_.empty() &&
      input_.back().kind == InputEvent::Kind::MouseMove && input_.back().window == event.window) {
    input_.back() = event;
    return;
  }
  input_.push_back(event);
}

}  // namespace w16::x11
