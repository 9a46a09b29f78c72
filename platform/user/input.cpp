// Input routing: the cursor, the keyboard state, the focus, the capture and
// the active window, and the turning of raw events into messages.
#include "user/input.h"

#include <algorithm>
#include <array>

#include "core/session.h"
#include "user/messages.h"
#include "user/window.h"

namespace w16::user {

namespace {

struct InputState {
  POINT cursor{0, 0};
  // False until the cursor is first read or moved; it keeps the initial centring from overriding a
  // real position.
  bool cursorPlaced = false;
  HCURSOR cursorShape = 1;
  // The cursor shows only while this is 0 or more and cursorShape is not 0.
  int16_t showCount = 0;
  // Indexed by virtual key code; KeyMessage updates it, and GetKeyState and the mouse messages
  // read it.
  std::array<bool, 256> keyDown{};
  HWND focus = 0;
  HWND active = 0;
  HWND capture = 0;
  // Whether the program as a whole is active. The active window stays recorded while this is
  // false, so that ActivateApp can tell it when activation returns.
  bool appActive = true;
};

InputState& State() {
  static InputState state;
  return state;
}

void PlaceCursorFirst() {
  InputState& s = State();
  if (s.cursorPlaced) return;
  s.cursorPlaced = true;
  s.cursor = POINT{static_cast<int16_t>(TheScreen().width() / 2),
                   static_cast<int16_t>(TheScreen().height() / 2)};
}

int16_t Clamp(int v, int lo, int hi) { return static_cast<int16_t>(std::clamp(v, lo, hi)); }

// Climbs from the window to its top-level window and fails at the first disabled one. An unknown
// handle or a parent that cannot be found also counts as not enabled.
bool IsEnabledChain(HWND hwnd) {
  for (Window* w = FindWindow(hwnd); w;) {
    if (w->style & WS_DISABLED) return false;
    if (IsTopLevel(*w)) return true;
    w = FindWindow(w->parent);
  }
  return false;
}

// Packs a repeat count of 1, the character from bit 16 up, and the Alt, was-down and release flags
// in bits 29 to 31. A first press of 'A' gives 0x00410001, the same key held down with Alt
// 0x60410001, and a plain release, whose character is cleared, 0xC0000001.
LPARAM KeyLParam(const InputEvent& e, bool alt, bool up, bool wasDown) {
  DWORD l = 1u | (DWORD{e.ch} << 16);
  if (alt) l |= 1u << 29;
  if (wasDown) l |= 1u << 30;
  if (up) l |= 1u << 31;
  return static_cast<LPARAM>(l);
}

// Where on a window's frame the cursor is: its system menu, its caption or
// its border.
int16_t FrameHit(const Window& w, POINT cursor) {
  NonClientMetrics m = MetricsFor(w.style, w.exStyle);
  if (!m.caption || cursor.y >= w.client.top || cursor.y < w.rect.top + m.border) return HTBORDER;
  // The system menu box is as wide as the caption is high: with the window's left edge at 100, a
  // border of 1 and a caption of 20, x up to 120 hits the menu and 121 the caption.
  return cursor.x < w.rect.left + m.border + m.caption ? HTSYSMENU : HTCAPTION;
}

// Turns a mouse event into the one message to return, sending activation and WM_SETCURSOR on the
// way. Those handlers may destroy the target, so it is checked again after them before its Window
// is used further.
bool MouseMessage(const InputEvent& e, MSG* msg) {
  InputState& s = State();
  PlaceCursorFirst();
  s.cursor = POINT{Clamp(e.x, 0, TheScreen().width() - 1), Clamp(e.y, 0, TheScreen().height() - 1)};
  // The capture wins over position. Otherwise an event that names a window is hit-tested within
  // that window only, and one that names none against the whole screen.
  HWND target = s.capture  ? s.capture
                : e.window ? HitTestWithin(static_cast<HWND>(e.window), s.cursor)
                           : HitTest(s.cursor);
  if (!target) return false;
  Window* w = FindWindow(target);
  if (!w) return false;
  // A disabled window takes no mouse input.
  if (!IsEnabledChain(target)) return false;
  UINT message = WM_MOUSEMOVE;
  static constexpr UINT kDown[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
  static constexpr UINT kUp[3] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
  int b = std::min<int>(e.button, 2);
  if (e.kind == InputEvent::Kind::ButtonDown) message = kDown[b];
  if (e.kind == InputEvent::Kind::ButtonUp) message = kUp[b];
  // With the capture set the cursor may be outside the window, yet the message must still be a
  // client one, with coordinates that can be negative.
  bool inClient = s.capture || (s.cursor.x >= w->client.left && s.cursor.x < w->client.right &&
                                s.cursor.y >= w->client.top && s.cursor.y < w->client.bottom);
  if (e.kind == InputEvent::Kind::ButtonDown) {
    HWND top = TopLevelOf(target);
    // A window may ask not to be activated by a click (a drop-down menu).
    if (top && top != s.active &&
        SendMessage(target, WM_MOUSEACTIVATE, top,
                    MAKELPARAM(HTCLIENT, static_cast<WORD>(message))) != MA_NOACTIVATE)
      SetActiveWindow(top);
    if (!IsWindow(target)) return false;
  }
  int16_t hit = inClient ? HTCLIENT : FrameHit(*w, s.cursor);
  SendMessage(target, WM_SETCURSOR, target,
              MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(message)));
  if (!IsWindow(target)) return false;
  // Frame messages carry the hit code in wParam and screen coordinates in lParam, unlike the
  // client messages below. Right and middle buttons on the frame produce no message.
  if (!inClient) {
    if (message == WM_MOUSEMOVE)
      message = WM_NCMOUSEMOVE;
    else if (message == WM_LBUTTONDOWN)
      message = WM_NCLBUTTONDOWN;
    else if (message == WM_LBUTTONUP)
      message = WM_NCLBUTTONUP;
    else
      return false;
    *msg = MSG{target,
               message,
               static_cast<WPARAM>(hit),
               MAKELPARAM(static_cast<WORD>(s.cursor.x), static_cast<WORD>(s.cursor.y)),
               Now(),
               s.cursor};
    return true;
  }
  POINT p = s.cursor;
  ScreenToClient(target, &p);
  WPARAM keys = 0;
  if (s.keyDown[VK_SHIFT]) keys |= 0x0004;
  if (s.keyDown[VK_CONTROL]) keys |= 0x0008;
  *msg = MSG{target, message, keys, MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)),
             Now(),  s.cursor};
  return true;
}

bool KeyMessage(const InputEvent& e, MSG* msg) {
  InputState& s = State();
  bool up = e.kind == InputEvent::Kind::KeyUp;
  bool wasDown = s.keyDown[e.vk & 0xFF];
  // Recorded before the target is looked for, so GetKeyState stays right even when no window can
  // take the key.
  s.keyDown[e.vk & 0xFF] = !up;
  bool alt = s.keyDown[VK_MENU] && e.vk != VK_MENU;
  // Without a focus the active window gets the keys.
  HWND target = s.focus ? s.focus : s.active;
  if (!target || !IsWindow(target) || !IsEnabledChain(target)) return false;
  UINT message =
      alt || e.vk == VK_MENU ? (up ? WM_SYSKEYUP : WM_SYSKEYDOWN) : (up ? WM_KEYUP : WM_KEYDOWN);
  // A key types its character when it goes down; with Ctrl a letter types
  // its control code and anything else types nothing.
  InputEvent ev = e;
  if (up) ev.ch = 0;
  if (ev.ch && s.keyDown[VK_CONTROL]) {
    bool letter = (ev.ch >= 'A' && ev.ch <= 'Z') || (ev.ch >= 'a' && ev.ch <= 'z');
    // The low five bits make both 'C' (0x43) and 'c' (0x63) into 3.
    ev.ch = letter ? static_cast<uint8_t>(ev.ch & 0x1F) : 0;
  }
  *msg = MSG{target, message, e.vk, KeyLParam(ev, alt, up, wasDown), Now(), s.cursor};
  return true;
}

// The window manager focused one of the program's windows shown on their
// own: it becomes the active window, as a click on it would make it. A
// window a modal dialog has disabled stays as it is; the dialog keeps the
// keyboard, and the backend brings the dialog forward.
void FocusTopLevel(uintptr_t id) {
  HWND hwnd = static_cast<HWND>(id);
  Window* w = FindWindow(hwnd);
  if (!w || !IsTopLevel(*w) || !(w->style & WS_VISIBLE) || (w->style & WS_DISABLED)) return;
  // The program is activated first because SetActiveWindow sends the new window no activation
  // messages while appActive is false. The handlers this runs may close the window, hence the
  // check that follows.
  if (!State().appActive) ActivateApp(true);
  if (IsWindow(hwnd) && State().active != hwnd) SetActiveWindow(hwnd);
}

// The window manager's close button: the system menu's Close, posted as
// Alt+F4 posts it. A disabled window has no system menu to choose it from.
bool CloseTopLevel(uintptr_t id, MSG* msg) {
  HWND hwnd = static_cast<HWND>(id);
  Window* w = FindWindow(hwnd);
  if (!w || !IsTopLevel(*w) || (w->style & WS_DISABLED)) return false;
  *msg = MSG{hwnd, WM_SYSCOMMAND, SC_CLOSE, 0, Now(), CursorPosition()};
  return true;
}

}  // namespace

POINT CursorPosition() {
  PlaceCursorFirst();
  return State().cursor;
}

// True only when msg was filled in. The activation, focus and stop events take effect here at once
// and leave no message to deliver.
bool TranslateInput(const InputEvent& e, MSG* msg) {
  switch (e.kind) {
    case InputEvent::Kind::MouseMove:
    case InputEvent::Kind::ButtonDown:
    case InputEvent::Kind::ButtonUp:
      return MouseMessage(e, msg);
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp:
      return KeyMessage(e, msg);
    case InputEvent::Kind::Deactivate:
      ActivateApp(false);
      return false;
    case InputEvent::Kind::Activate:
      ActivateApp(true);
      return false;
    case InputEvent::Kind::Close:
      // A nonzero status ends the run with that status; zero means the event carries a signal
      // instead.
      if (e.status)
        StopRun(e.status);
      else
        StopRunBySignal(e.signal);
      return false;
    case InputEvent::Kind::FocusWindow:
      FocusTopLevel(e.window);
      return false;
    case InputEvent::Kind::CloseWindow:
      return CloseTopLevel(e.window, msg);
  }
  return false;
}

void ActivateApp(bool active) {
  InputState& s = State();
  if (s.appActive == active) return;
  s.appActive = active;
  HWND current = s.active;
  if (current) {
    SendMessage(current, WM_NCACTIVATE, active ? 1 : 0, 0);
    if (IsWindow(current)) SendMessage(current, WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, 0);
  }
  // Works on a copy because a handler may open, close or reorder windows during the loop; each
  // handle is checked again before it is used.
  std::vector<HWND> tops = ZOrder();
  for (HWND h : tops)
    if (IsWindow(h)) SendMessage(h, WM_ACTIVATEAPP, active ? 1 : 0, 0);
}

// Drops the capture, focus and activation held by a window or, if it is top-level, by its
// children. It has to run while FindWindow still finds the window, or a top-level one would not be
// recognised and would stay active.
void ForgetWindowInput(HWND hwnd) {
  InputState& s = State();
  if (s.capture && (s.capture == hwnd || TopLevelOf(s.capture) == hwnd)) s.capture = 0;
  Window* w = FindWindow(hwnd);
  bool top = w && IsTopLevel(*w);
  if (s.focus && (s.focus == hwnd || (top && TopLevelOf(s.focus) == hwnd))) {
    s.focus = 0;
  }
  if (top && s.active == hwnd) {
    // Activation passes to the owner, else to the topmost other visible window.
    HWND next = w->owner;
    Window* o = FindWindow(next);
    if (!o || !(o->style & WS_VISIBLE) || (o->style & WS_DISABLED)) {
      next = 0;
      const auto& z = ZOrder();
      // The top of the z-order is at the back of the list, so the search runs backwards.
      for (auto it = z.rbegin(); it != z.rend(); ++it) {
        Window* c = FindWindow(*it);
        if (*it != hwnd && c && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED)) {
          next = *it;
          break;
        }
      }
    }
    // Cleared before SetActiveWindow below, which would otherwise ask this window to give up the
    // activation and could be refused.
    s.active = 0;
    SendMessage(hwnd, WM_NCACTIVATE, FALSE, 0);
    SendMessage(hwnd, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(next, 0));
    if (next) SetActiveWindow(next);
  }
}

void ResetInput() { State() = InputState{}; }

}  // namespace w16::user

using namespace w16;
using namespace w16::user;

HWND GetActiveWindow() { return State().active; }

// Returns the window that was active before, also when nothing changes, so the result alone does
// not tell whether the activation moved.
HWND SetActiveWindow(HWND hwnd) {
  InputState& s = State();
  HWND old = s.active;
  if (hwnd == old) return old;
  Window* w = FindWindow(hwnd);
  if (hwnd && (!w || !IsTopLevel(*w))) return old;
  if (old && IsWindow(old)) {
    // A window may refuse to give up the activation.
    if (!SendMessage(old, WM_NCACTIVATE, FALSE, 0)) return old;
    SendMessage(old, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(hwnd, 0));
  }
  // Stored before the new window hears of it, so that its handlers already see themselves as
  // active.
  s.active = hwnd;
  if (!hwnd) return old;
  BringToTop(hwnd);
  // While the program is inactive the change is only recorded and the window raised; ActivateApp
  // sends the messages when the program becomes active.
  if (!s.appActive) return old;
  SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
  if (IsWindow(hwnd)) SendMessage(hwnd, WM_ACTIVATE, WA_ACTIVE, MAKELPARAM(old, 0));
  return old;
}

HWND GetFocus() { return State().focus; }

HWND SetFocus(HWND hwnd) {
  InputState& s = State();
  HWND old = s.focus;
  if (hwnd && !IsWindow(hwnd)) return old;
  if (hwnd == old) return old;
  if (hwnd) {
    HWND top = TopLevelOf(hwnd);
    // Activation sends messages, and a dialog answers WM_ACTIVATE by setting the focus to one of
    // its controls. That nested choice stands, and this call then stops.
    if (top != s.active) SetActiveWindow(top);
    if (s.focus != old) return old;  // activation moved the focus itself
  }
  s.focus = hwnd;
  if (old && IsWindow(old)) SendMessage(old, WM_KILLFOCUS, hwnd, 0);
  // The WM_KILLFOCUS handler may have moved the focus again; a window that no longer has it must
  // not be told that it does.
  if (hwnd && s.focus == hwnd) SendMessage(hwnd, WM_SETFOCUS, old, 0);
  return old;
}

HWND SetCapture(HWND hwnd) {
  HWND old = State().capture;
  State().capture = hwnd;
  return old;
}
void ReleaseCapture() { State().capture = 0; }
HWND GetCapture() { return State().capture; }

int16_t GetKeyState(int16_t vk) {
  // -128 sets the high bit, so callers test for a negative value, as DialogKey does for Shift. The
  // low bit stays 0.
  return State().keyDown[static_cast<uint8_t>(vk)] ? static_cast<int16_t>(-128) : 0;
}

HCURSOR SetCursor(HCURSOR cursor) {
  InputState& s = State();
  HCURSOR old = s.cursorShape;
  s.cursorShape = cursor;
  Backend().SetCursorVisible(cursor != 0 && s.showCount >= 0);
  return old;
}

HCURSOR LoadCursor(HINSTANCE /*instance*/, LPCSTR name) {
  // A numeric resource name becomes the handle itself; a string name gives 1, the shape the input
  // state starts with.
  return IS_INTRESOURCE(name) ? static_cast<HCURSOR>(reinterpret_cast<uintptr_t>(name)) : 1;
}

void GetCursorPos(POINT* p) {
  if (p) *p = CursorPosition();
}

void SetCursorPos(int16_t x, int16_t y) {
  InputState& s = State();
  // Marks the cursor as placed, or the first later read would move it back to the centre.
  s.cursorPlaced = true;
  s.cursor = POINT{Clamp(x, 0, TheScreen().width() - 1), Clamp(y, 0, TheScreen().height() - 1)};
  Backend().WarpPointer(s.cursor.x, s.cursor.y);
}

int16_t ShowCursor(BOOL show) {
  InputState& s = State();
  // Calls are counted, so they must balance: two hides from 0 give -2, one show gives -1 and the
  // cursor stays hidden, and a second show brings it back at 0.
  s.showCount = static_cast<int16_t>(s.showCount + (show ? 1 : -1));
  Backend().SetCursorVisible(s.cursorShape != 0 && s.showCount >= 0);
  return s.showCount;
}

void MessageBeep(UINT) {}
