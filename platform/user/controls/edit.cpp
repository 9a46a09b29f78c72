// Single-line edit fields: typing, the caret and selection, the text limit,
// and the notifications the parent hears on every change.
#include "user/controls/edit.h"

#include <algorithm>
#include <cstring>

#include "user/controls/control_paint.h"
#include "user/controls/controls.h"
#include "user/window.h"

namespace w16::user {

EditState* EditStateOf(HWND hwnd) {
  Window* w = FindWindow(hwnd);
  if (!w) return nullptr;
  if (!w->controlData) w->controlData = std::make_unique<EditState>();
  return static_cast<EditState*>(w->controlData.get());
}

namespace {

void Changed(HWND hwnd) {
  InvalidateRect(hwnd, nullptr, TRUE);
  Notify(hwnd, EN_UPDATE);
  Notify(hwnd, EN_CHANGE);
}

bool DeleteSelection(Window& w, EditState& e) {
  int a = std::min(e.anchor, e.caret), b = std::max(e.anchor, e.caret);
  if (a == b) return false;
  w.text.erase(static_cast<size_t>(a), static_cast<size_t>(b - a));
  e.caret = e.anchor = a;
  return true;
}

void Clamp(const Window& w, EditState& e) {
  int n = static_cast<int>(w.text.size());
  e.caret = std::clamp(e.caret, 0, n);
  e.anchor = std::clamp(e.anchor, 0, n);
}

void Wipe(std::string& s) {
  // Password text must not linger in freed memory.
  volatile char* p = s.data();
  for (size_t i = 0; i < s.size(); ++i) p[i] = 0;
  s.clear();
}

}  // namespace

LRESULT EditWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = FindWindow(hwnd);
  EditState* e = EditStateOf(hwnd);
  if (!w || !e) return 0;
  bool shift = GetKeyState(VK_SHIFT) < 0;
  switch (message) {
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case EM_LIMITTEXT:
      e->limit = wParam ? wParam : 30000;
      return 0;
    case EM_SETSEL: {
      int a = LOWORD(static_cast<DWORD>(lParam)), b = HIWORD(static_cast<DWORD>(lParam));
      int n = static_cast<int>(w->text.size());
      e->anchor = std::min(a, n);
      e->caret = b == 0xFFFF ? n : std::min(b, n);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case EM_GETSEL:
      return MAKELONG(static_cast<WORD>(std::min(e->anchor, e->caret)), static_cast<WORD>(std::max(e->anchor, e->caret)));
    case WM_SETTEXT:
      e->caret = e->anchor = 0;
      e->scroll = 0;
      Changed(hwnd);
      return TRUE;
    case WM_CHAR: {
      BYTE ch = static_cast<BYTE>(wParam);
      if (ch == VK_BACK) {
        if (!DeleteSelection(*w, *e)) {
          if (e->caret == 0) return 0;
          w->text.erase(static_cast<size_t>(e->caret - 1), 1);
          e->anchor = --e->caret;
        }
        Changed(hwnd);
        return 0;
      }
      if (ch < ' ') return 0;
      bool removed = DeleteSelection(*w, *e);
      if (static_cast<int>(w->text.size()) >= e->limit) {
        if (removed) Changed(hwnd);
        Notify(hwnd, EN_MAXTEXT);
        return 0;
      }
      w->text.insert(w->text.begin() + e->caret, static_cast<char>(ch));
      e->anchor = ++e->caret;
      Changed(hwnd);
      return 0;
    }
    case WM_KEYDOWN:
      switch (wParam) {
        case VK_DELETE:
          if (!DeleteSelection(*w, *e)) {
            if (e->caret >= static_cast<int>(w->text.size())) return 0;
            w->text.erase(static_cast<size_t>(e->caret), 1);
          }
          Changed(hwnd);
          return 0;
        case VK_LEFT: --e->caret; break;
        case VK_RIGHT: ++e->caret; break;
        case VK_HOME: e->caret = 0; break;
        case VK_END: e->caret = static_cast<int>(w->text.size()); break;
        default: return 0;
      }
      Clamp(*w, *e);
      if (!shift) e->anchor = e->caret;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDOWN:
      SetFocus(hwnd);
      return 0;
    case WM_SETFOCUS:
      InvalidateRect(hwnd, nullptr, TRUE);
      Notify(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      e->anchor = e->caret;
      InvalidateRect(hwnd, nullptr, TRUE);
      Notify(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_NCDESTROY:
      Wipe(w->text);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      PaintEdit(hwnd, hdc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace w16::user
