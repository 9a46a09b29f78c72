// Static controls: text (left, centred or right, wrapped at word breaks, '&'
// underlining its mnemonic) and icons. An icon control takes the size of
// its icon when it gets one.
#include "user/controls/controls.h"
#include "user/controls/draw.h"
#include "user/window.h"

namespace w16::user {

namespace {

// The low four bits hold one kind, not separate flags: SS_ICON is 3, the bits of SS_CENTER (1) and
// SS_RIGHT (2) together, so a kind is compared whole after masking.
constexpr DWORD kKindMask = 0x0F;

void Paint(Window& w, HDC hdc) {
  RECT r;
  GetClientRect(w.handle, &r);
  FillColour(hdc, r, ui::kFace);
  DWORD kind = w.style & kKindMask;
  if (kind == SS_ICON) {
    if (w.userData) DrawIcon(hdc, 0, 0, static_cast<HICON>(w.userData));
    return;
  }
  UINT format = DT_WORDBREAK;
  if (kind == SS_CENTER) format |= DT_CENTER;
  if (kind == SS_RIGHT) format |= DT_RIGHT;
  if (w.style & SS_NOPREFIX) format |= DT_NOPREFIX;
  PrepareText(w.handle, hdc);
  DrawLabel(hdc, w.text.c_str(), r, format, !(w.style & WS_DISABLED));
}

}  // namespace

LRESULT StaticWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = FindWindow(hwnd);
  if (!w) return 0;
  switch (message) {
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case STM_SETICON: {
      // The control just stores the handle and destroys no icon; the caller gets the previous one
      // back.
      LRESULT old = w->userData;
      w->userData = wParam;
      if (wParam && (w->style & kKindMask) == SS_ICON) {
        RECT r = w->rect;
        // MoveWindow takes a child's position in its parent's client area while w->rect is on the
        // screen, so the corner is converted to keep the control where it stands.
        POINT at{r.left, r.top};
        if (HWND parent = GetParent(hwnd)) ScreenToClient(parent, &at);
        MoveWindow(hwnd, at.x, at.y, static_cast<int16_t>(GetSystemMetrics(SM_CXICON)),
                   static_cast<int16_t>(GetSystemMetrics(SM_CYICON)), TRUE);
      }
      InvalidateRect(hwnd, nullptr, TRUE);
      return old;
    }
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_ERASEBKGND:
      // Claims the background as erased, since Paint fills the whole client area itself.
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      // BeginPaint can send messages, and a handler may destroy the window, so the pointer is
      // looked up again.
      if ((w = FindWindow(hwnd))) Paint(*w, hdc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace w16::user
