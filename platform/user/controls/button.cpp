// Push buttons, default push buttons, automatic check boxes and group boxes.
#include "user/controls/control_paint.h"
#include "user/controls/controls.h"
#include "user/window.h"

namespace w16::user {

namespace {
DWORD Kind(const Window& w) { return w.style & 0x0F; }
bool IsCheck(const Window& w) { return Kind(w) == BS_CHECKBOX || Kind(w) == BS_AUTOCHECKBOX; }
}  // namespace

LRESULT ButtonWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = FindWindow(hwnd);
  if (!w) return 0;
  switch (message) {
    case WM_GETDLGCODE:
      if (Kind(*w) == BS_GROUPBOX) return DLGC_STATIC;
      if (IsCheck(*w)) return DLGC_BUTTON;
      return DLGC_BUTTON | (Kind(*w) == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case BM_GETCHECK:
      return IsCheck(*w) ? (w->userData & 3) : 0;
    case BM_SETCHECK:
      if (IsCheck(*w) && (w->userData & 3) != (wParam & 3)) {
        w->userData = (w->userData & ~3) | (wParam & 3);
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    case BM_SETSTYLE:
      w->style = (w->style & ~0x0Fu) | (wParam & 0x0F);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case BM_GETSTATE:
      return w->userData & ~3;
    case WM_LBUTTONDOWN:
      if (Kind(*w) == BS_GROUPBOX) return 0;
      SetFocus(hwnd);
      SetCapture(hwnd);
      w->userData |= 4;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_LBUTTONUP: {
      if (GetCapture() == hwnd) ReleaseCapture();
      bool wasDown = (w->userData & 4) != 0;
      w->userData &= ~4;
      InvalidateRect(hwnd, nullptr, TRUE);
      POINT p{static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))), static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
      RECT r;
      GetClientRect(hwnd, &r);
      if (wasDown && p.x >= 0 && p.y >= 0 && p.x < r.right && p.y < r.bottom) PressButton(hwnd);
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && !(static_cast<DWORD>(lParam) & (1u << 30))) {
        w->userData |= 4;
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE && (w->userData & 4)) {
        w->userData &= ~4;
        InvalidateRect(hwnd, nullptr, TRUE);
        PressButton(hwnd);
      }
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      PaintButton(hwnd, hdc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace w16::user
