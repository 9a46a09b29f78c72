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
      if (kind == BS_GROUPBOX) return 0;
      SetFocus(hwnd);
      SetCapture(hwnd);
      SetPushed(*w, true);
      return 0;
    case WM_MOUSEMOVE:
      if (GetCapture() == hwnd) SetPushed(*w, Inside(hwnd, lParam));
      return 0;
    case WM_LBUTTONUP: {
      if (GetCapture() != hwnd) return 0;
      ReleaseCapture();
      bool click = (w->userData & kButtonPushed) && Inside(hwnd, lParam);
      SetPushed(*w, false);
      if (click) PressButton(hwnd);
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && kind != BS_GROUPBOX && !(static_cast<DWORD>(lParam) & (1u << 30)))
        SetPushed(*w, true);
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE && (w->userData & kButtonPushed) && GetCapture() != hwnd) {
        SetPushed(*w, false);
        PressButton(hwnd);
      }
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      if (message == WM_KILLFOCUS) {
        if (GetCapture() == hwnd) ReleaseCapture();
        SetPushed(*w, false);
      }
      InvalidateRect(hwnd, nullptr, TRUE);
      if (IsPushButton(*w)) RepaintDefaultButtons(*w);
      return 0;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      if ((w = FindWindow(hwnd))) {
        ButtonLook look = LookOf(*w);
        if (kind == BS_GROUPBOX)
          PaintGroupBox(hwnd, hdc, look);
        else if (IsCheckBox(*w))
          PaintCheckBox(hwnd, hdc, look);
        else
          PaintPushButton(hwnd, hdc, look);
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace w16::user
