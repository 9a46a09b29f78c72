// Static texts and static icons.
#include "user/controls/control_paint.h"
#include "user/controls/controls.h"
#include "user/window.h"

namespace w16::user {

LRESULT StaticWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = FindWindow(hwnd);
  if (!w) return 0;
  switch (message) {
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case STM_SETICON: {
      LRESULT old = w->userData;
      w->userData = wParam;
      InvalidateRect(hwnd, nullptr, TRUE);
      return old;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      PaintStatic(hwnd, hdc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace w16::user
