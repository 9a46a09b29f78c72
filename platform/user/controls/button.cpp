// The behaviour of buttons: the check state, the pushed state under the
// mouse and the Space key, BN_CLICKED, and which push button looks default.
#include "user/controls/button.h"

#include "user/controls/controls.h"

namespace w16::user {

namespace {

bool Inside(HWND hwnd, LPARAM lParam) {
  int x = static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam)));
  int y = static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)));
  RECT r;
  GetClientRect(hwnd, &r);
  return x >= 0 && y >= 0 && x < r.right && y < r.bottom;
}

void SetPushed(Window& w, bool pushed) {
  if (((w.userData & kButtonPushed) != 0) == pushed) return;
  w.userData = pushed ? (w.userData | kButtonPushed) : (w.userData & ~kButtonPushed);
  InvalidateRect(w.handle, nullptr, TRUE);
}

// The default button of the dialog looks default only while the focus is on
// no other push button, so the buttons repaint when a push button's focus
// changes.
void RepaintDefaultButtons(const Window& w) {
  Window* parent = FindWindow(w.parent);
  if (!parent) return;
  for (HWND c : parent->children) {
    Window* s = FindWindow(c);
    if (s && s != &w && ButtonKind(*s) == BS_DEFPUSHBUTTON && s->cls == w.cls)
      InvalidateRect(c, nullptr, TRUE);
  }
}

// The left button pushes the button while it is held over it and clicks
// it when let go there; a group box takes no part.
void OnMouse(Window& w, UINT message, LPARAM lParam) {
  HWND hwnd = w.handle;
  if (message == WM_MOUSEMOVE) {
    if (GetCapture() == hwnd) SetPushed(w, Inside(hwnd, lParam));
  } else if (message == WM_LBUTTONUP) {
    if (GetCapture() != hwnd) return;
    ReleaseCapture();
    bool click = (w.userData & kButtonPushed) && Inside(hwnd, lParam);
    SetPushed(w, false);
    if (click) PressButton(hwnd);
  } else if (ButtonKind(w) != BS_GROUPBOX) {
    SetFocus(hwnd);
    SetCapture(hwnd);
    SetPushed(w, true);
  }
}

// Space pushes the button (not again while it repeats) and clicks it when
// let go, unless the mouse holds it.
void OnSpace(Window& w, UINT message, WPARAM key, LPARAM lParam) {
  if (key != VK_SPACE) return;
  if (message == WM_KEYDOWN) {
    bool repeat = (static_cast<DWORD>(lParam) & (1u << 30)) != 0;
    if (ButtonKind(w) != BS_GROUPBOX && !repeat) SetPushed(w, true);
  } else if ((w.userData & kButtonPushed) && GetCapture() != w.handle) {
    SetPushed(w, false);
    PressButton(w.handle);
  }
}

void OnFocus(Window& w, bool gained) {
  if (!gained) {
    if (GetCapture() == w.handle) ReleaseCapture();
    SetPushed(w, false);
  }
  InvalidateRect(w.handle, nullptr, TRUE);
  if (IsPushButton(w)) RepaintDefaultButtons(w);
}

void OnPaint(HWND hwnd, DWORD kind) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  if (Window* w = FindWindow(hwnd)) {
    ButtonLook look = LookOf(*w);
    if (kind == BS_GROUPBOX)
      PaintGroupBox(hwnd, hdc, look);
    else if (IsCheckBox(*w))
      PaintCheckBox(hwnd, hdc, look);
    else
      PaintPushButton(hwnd, hdc, look);
  }
  EndPaint(hwnd, &ps);
}

}  // namespace

ButtonLook LookOf(const Window& w) {
  ButtonLook look;
  look.pushed = (w.userData & kButtonPushed) != 0;
  look.focused = GetFocus() == w.handle;
  look.enabled = !(w.style & WS_DISABLED);
  look.check = static_cast<int>(w.userData & kButtonCheckMask);
  if (IsPushButton(w)) {
    Window* focus = FindWindow(GetFocus());
    bool otherPushFocused = focus && focus != &w && focus->parent == w.parent &&
                            focus->cls == w.cls && IsPushButton(*focus);
    look.asDefault = look.focused || (ButtonKind(w) == BS_DEFPUSHBUTTON && !otherPushFocused);
  }
  return look;
}

LRESULT ButtonWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = FindWindow(hwnd);
  if (!w) return 0;
  DWORD kind = ButtonKind(*w);
  switch (message) {
    case WM_GETDLGCODE:
      if (kind == BS_GROUPBOX) return DLGC_STATIC;
      if (IsCheckBox(*w)) return DLGC_BUTTON;
      return DLGC_BUTTON | (kind == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case WM_NCHITTEST:
      // A group box lets clicks through to the controls it frames.
      return kind == BS_GROUPBOX ? HTTRANSPARENT : HTCLIENT;
    case BM_GETCHECK:
      return IsCheckBox(*w) ? (w->userData & kButtonCheckMask) : 0;
    case BM_SETCHECK:
      if (IsCheckBox(*w) && (w->userData & kButtonCheckMask) != (wParam & kButtonCheckMask)) {
        w->userData = (w->userData & ~kButtonCheckMask) | (wParam & kButtonCheckMask);
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    case BM_GETSTATE:
      return w->userData & (kButtonCheckMask | kButtonPushed);
    case BM_SETSTATE:
      SetPushed(*w, wParam != 0);
      return 0;
    case BM_SETSTYLE:
      w->style = (w->style & ~0x0Fu) | (wParam & 0x0F);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
      OnMouse(*w, message, lParam);
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
      OnSpace(*w, message, wParam, lParam);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      OnFocus(*w, message == WM_SETFOCUS);
      return 0;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      OnPaint(hwnd, kind);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace w16::user
