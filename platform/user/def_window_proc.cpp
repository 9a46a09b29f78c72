// The platform's default handling of window messages.
#include "core/session.h"
#include "user/menu.h"
#include "user/messages.h"
#include "user/nonclient.h"
#include "user/window.h"

using namespace w16;
using namespace w16::user;

namespace {

// Declared early for SystemCommand; the definition stands in the second unnamed namespace at the
// end, which is the same namespace within one source file.
bool CloseItemEnabled(HWND hwnd);

// Activates another visible, enabled window, and does nothing when there is none. With ZOrder()
// giving A, B, C and A as hwnd, previous picks B, the first candidate, and next picks C, the last.
void SwitchWindow(HWND hwnd, bool previous) {
  const auto& z = ZOrder();
  std::vector<HWND> candidates;
  for (HWND h : z) {
    Window* w = FindWindow(h);
    if (h != hwnd && w && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED))
      candidates.push_back(h);
  }
  if (candidates.empty()) return;
  SetActiveWindow(previous ? candidates.front() : candidates.back());
}

// WM_SETCURSOR: a child lets its parent decide first, so that a dialog can
// set the cursor over all its controls; then the class cursor over the
// client area.
LRESULT SetClassCursor(const Window& w, WPARAM wParam, LPARAM lParam) {
  if (!IsTopLevel(w) && w.parent && SendMessage(w.parent, WM_SETCURSOR, wParam, lParam))
    return TRUE;
  // The low word of lParam is the hit-test code. Outside the client area, or without a class
  // cursor, FALSE tells the sender that no cursor was set.
  if (LOWORD(static_cast<DWORD>(lParam)) == HTCLIENT && w.cls && w.cls->wc.hCursor) {
    SetCursor(w.cls->wc.hCursor);
    return TRUE;
  }
  return FALSE;
}

// The system commands the platform carries out for a top-level window.
void SystemCommand(HWND top, WPARAM wParam) {
  // The low four bits carry details, not the command: a caption drag arrives as 0xF012, which
  // masks to SC_MOVE, 0xF010. The unmasked wParam is still needed below.
  const WPARAM command = wParam & 0xFFF0;
  switch (command) {
    case SC_CLOSE:
      // Sent as WM_CLOSE rather than destroying the window here, so that its procedure can ask the
      // user or refuse.
      if (CloseItemEnabled(top)) SendMessage(top, WM_CLOSE, 0, 0);
      break;
    case SC_NEXTWINDOW:
    case SC_PREVWINDOW:
      SwitchWindow(top, command == SC_PREVWINDOW);
      break;
    case SC_MOVE:
      // The low bits say HTCAPTION for a drag of the caption.
      Backend().MoveTopLevelWindow(static_cast<uintptr_t>(top),
                                   (wParam & 0x000F) != static_cast<WPARAM>(HTCAPTION));
      break;
    case SC_KEYMENU:
    case SC_MOUSEMENU:
      TrackSystemMenu(top, command == SC_KEYMENU);
      break;
    default:
      break;
  }
}

}  // namespace

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = FindWindow(hwnd);
  if (!w) return 0;
  switch (message) {
    case WM_NCCREATE:
      return TRUE;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // The empty BeginPaint and EndPaint pair marks the window as painted; without it WM_PAINT
      // would keep coming back.
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      HBRUSH brush = w->cls ? w->cls->wc.hbrBackground : 0;
      // Zero reports that the background was not erased, which leaves the filling to the window's
      // own painting.
      if (!brush) return 0;
      RECT r;
      GetClientRect(hwnd, &r);
      FillRect(static_cast<HDC>(wParam), &r, brush);
      return 1;
    }
    case WM_NCPAINT:
      PaintNonClient(hwnd);
      return 0;
    case WM_NCACTIVATE:
      if (IsTopLevel(*w)) PaintFrame(hwnd, wParam != 0);
      return TRUE;
    case WM_ACTIVATE:
      if (wParam != WA_INACTIVE) {
        HWND focus = GetFocus();
        // A focus already on this window or on one of its children stays where it is.
        if (!focus || TopLevelOf(focus) != hwnd) SetFocus(hwnd);
      }
      return 0;
    case WM_SETCURSOR:
      return SetClassCursor(*w, wParam, lParam);
    case WM_MOUSEACTIVATE:
      return 1;
    case WM_SYSKEYDOWN:
      // Bit 29 of lParam is set while Alt is down. The close is posted, so it runs after this key
      // message has been dealt with.
      if (wParam == VK_F4 && (static_cast<DWORD>(lParam) & (1u << 29)))
        PostMessage(TopLevelOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_SYSCHAR:
      // Alt+Space opens the system menu.
      if (wParam == ' ') SendMessage(TopLevelOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, ' ');
      return 0;
    case WM_SYSCOMMAND:
      SystemCommand(TopLevelOf(hwnd), wParam);
      return 0;
    case WM_NCLBUTTONDOWN:
      if (wParam == HTSYSMENU) SendMessage(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU, lParam);
      if (wParam == HTCAPTION && IsTopLevel(*w))
        SendMessage(hwnd, WM_SYSCOMMAND, SC_MOVE | static_cast<WPARAM>(HTCAPTION), lParam);
      return 0;
    case WM_NCLBUTTONDBLCLK:
      if (wParam == HTSYSMENU) PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    default:
      return 0;
  }
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

namespace {
bool CloseItemEnabled(HWND hwnd) {
  Window* w = FindWindow(hwnd);
  // Alt+F4 and a double click on the system menu box both end up here, so disabling the Close item
  // blocks them as well. A handle without a window counts as enabled.
  return !w || MenuItemEnabled(w->systemMenu, SC_CLOSE);
}
}  // namespace
