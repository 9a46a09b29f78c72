// The window API: classes, creation and destruction, the properties of a
// window and its place on the screen.
#include <algorithm>
#include <cstring>

#include "core/session.h"
#include "core/surface.h"
#include "user/messages.h"
#include "user/window.h"

using namespace w16;
using namespace w16::user;

BOOL RegisterClass(const WNDCLASS* wc) {
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return 0;
  // A program may reuse the name of a platform class, such as "EDIT", but not a name that a
  // program has already registered.
  if (const WindowClass* existing = FindClass(wc->lpszClassName); existing && !existing->system)
    return 0;
  auto c = std::make_unique<WindowClass>();
  c->name = wc->lpszClassName;
  c->wc = *wc;
  // The struct copy would otherwise go on pointing at strings that belong to the caller.
  c->wc.lpszClassName = nullptr;  // the name is kept in c->name
  c->wc.lpszMenuName = nullptr;
  auto& classes = Classes();
  classes.insert(classes.begin(), std::move(c));  // a program's class wins over the platform's
  // Nonzero on success: with five classes in the list the result is 0x4005.
  return static_cast<BOOL>(classes.size() | 0x4000);
}

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int16_t x,
                    int16_t y, int16_t width, int16_t height, HWND parent, HMENU menu,
                    HINSTANCE instance, void* /*createParam*/) {
  const WindowClass* cls = FindClass(className);
  if (!cls) return 0;
  Window* parentWindow = parent ? FindWindow(parent) : nullptr;
  if (parent && !parentWindow) return 0;
  // A child is placed and listed through its parent, so it can't exist without one.
  if ((style & WS_CHILD) && !parentWindow) return 0;

  auto owned = std::make_unique<Window>();
  // Ownership moves into the handle table further down; this plain pointer is for filling in the
  // record before and after that.
  Window* w = owned.get();
  w->cls = cls;
  w->proc = cls->wc.lpfnWndProc;
  w->text = windowName ? windowName : "";
  // WS_VISIBLE is held back so that the ShowWindow call at the end finds a hidden window. With the
  // bit already set it would return early and never invalidate the window.
  w->style = style & ~WS_VISIBLE;
  w->exStyle = exStyle;
  w->instance = instance;
  // The class asks for bytes and the record keeps 16-bit words, rounded up: 5 bytes give (5 + 1) /
  // 2 = 3 entries. A negative count is taken as 0.
  w->extra.assign(static_cast<size_t>(std::max<int16_t>(cls->wc.cbWndExtra, 0) + 1) / 2, 0);
  int16_t left = x, top = y;
  if (style & WS_CHILD) {
    w->parent = parent;
    w->id = static_cast<WORD>(menu);
    // A child's position is given relative to its parent's client area but stored in screen
    // coordinates: x = 10 in a client area starting at 100 is stored as 110.
    left = static_cast<int16_t>(left + parentWindow->client.left);
    top = static_cast<int16_t>(top + parentWindow->client.top);
  } else if (parentWindow) {
    // The owner is always a top-level window, so a popup created with a button as its parent
    // belongs to the dialog holding that button.
    w->owner = TopLevelOf(parent);
    // Windows owned by a topmost window are topmost too, so they stay above it.
    if (Window* o = FindWindow(w->owner); o && (o->exStyle & WS_EX_TOPMOST))
      w->exStyle |= WS_EX_TOPMOST;
  }
  w->rect = RECT{left, top, static_cast<int16_t>(left + std::max<int16_t>(width, 0)),
                 static_cast<int16_t>(top + std::max<int16_t>(height, 0))};
  UpdateClientRect(*w);
  HWND hwnd = Handles().Add(ObjectKind::Window, std::move(owned));
  if (!hwnd) return 0;
  // The record gets its handle and its place in the tree before the first message, since the
  // window procedure may already use both.
  w->handle = hwnd;
  if (style & WS_CHILD)
    parentWindow->children.push_back(hwnd);
  else
    AddTopLevel(hwnd);
  TouchGeometry();

  // A window procedure refuses creation with 0 from WM_NCCREATE, in which case WM_CREATE is not
  // sent, or with -1 from WM_CREATE.
  if (!SendMessage(hwnd, WM_NCCREATE, 0, 0) || SendMessage(hwnd, WM_CREATE, 0, 0) == -1) {
    DestroyWindow(hwnd);
    return 0;
  }
  // The window procedure may have destroyed its own window while handling these messages; the
  // caller then gets 0, not a dead handle.
  if (!IsWindow(hwnd)) return 0;
  if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
  return hwnd;
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int16_t x, int16_t y,
                  int16_t width, int16_t height, HWND parent, HMENU menu, HINSTANCE instance,
                  void* createParam) {
  return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu,
                        instance, createParam);
}

namespace {

// First pass of destruction: WM_DESTROY goes to the parent before its children, while the records
// still exist. The window is looked up again after the message because its handler may have
// removed it.
void SendDestroy(HWND hwnd) {
  Window* w = FindWindow(hwnd);
  if (!w) return;
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  w = FindWindow(hwnd);
  if (!w) return;
  std::vector<HWND> children = w->children;
  for (HWND c : children) SendDestroy(c);
}

// Second pass, children before parent. Each child takes itself out of its parent's list, so the
// loop runs over a copy of that list.
void FreeWindow(HWND hwnd) {
  Window* w = FindWindow(hwnd);
  if (!w) return;
  std::vector<HWND> children = w->children;
  for (HWND c : children) FreeWindow(c);
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  // Done after WM_NCDESTROY, so timers and posted messages which that handler adds for the window
  // are dropped too.
  RemoveTimersOf(hwnd);
  RemovePostedFor(hwnd);
  w = FindWindow(hwnd);
  if (!w) return;
  if (w->systemMenu) DestroyMenuObject(w->systemMenu);
  if (IsTopLevel(*w)) {
    RemoveTopLevel(hwnd);
  } else if (Window* p = FindWindow(w->parent)) {
    p->children.erase(std::remove(p->children.begin(), p->children.end(), hwnd), p->children.end());
  }
  Handles().Remove(hwnd);
}

}  // namespace

BOOL DestroyWindow(HWND hwnd) {
  Window* w = FindWindow(hwnd);
  if (!w || w->destroying) return FALSE;
  // Guards against re-entry: a WM_DESTROY handler that calls DestroyWindow on the same window gets
  // FALSE. The top-level report also skips windows marked this way.
  w->destroying = true;
  // Owned popups go first: they are destroyed with their owner, so none is
  // left pointing at a window that is gone.
  if (IsTopLevel(*w)) {
    // The handles are collected first because destroying a window changes the z-order being
    // walked.
    std::vector<HWND> owned;
    for (HWND h : ZOrder())
      if (Window* o = FindWindow(h); o && o->owner == hwnd) owned.push_back(h);
    for (HWND h : owned) DestroyWindow(h);
  }
  // Hiding comes while the record is still complete, since restoring what the window covered needs
  // its rectangle and saved bits.
  if (w->style & WS_VISIBLE) ShowWindow(hwnd, SW_HIDE);
  ForgetWindowInput(hwnd);
  SendDestroy(hwnd);
  FreeWindow(hwnd);
  TouchGeometry();
  return TRUE;
}

BOOL IsWindow(HWND hwnd) { return FindWindow(hwnd) != nullptr; }

BOOL IsWindowVisible(HWND hwnd) {
  Window* w = FindWindow(hwnd);
  return w && IsReallyVisible(*w);
}

BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = FindWindow(hwnd);
  return w && !(w->style & WS_DISABLED);
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = FindWindow(hwnd);
  if (!w) return FALSE;
  // The return value tells whether the window was disabled before, not whether the call succeeded.
  // Enabling an enabled window returns 0 and sends no WM_ENABLE.
  BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
  if (enable == !wasDisabled) return wasDisabled;
  if (enable)
    w->style &= ~WS_DISABLED;
  else
    w->style |= WS_DISABLED;
  if (!enable && GetFocus() == hwnd) SetFocus(0);
  SendMessage(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
  // Controls repaint greyed or not; a top-level window looks the same, and
  // repainting it would wipe what it shows when a dialog over it closes.
  if ((w = FindWindow(hwnd)) && !IsTopLevel(*w)) InvalidateRect(hwnd, nullptr, TRUE);
  return wasDisabled;
}

BOOL ShowWindow(HWND hwnd, int16_t cmdShow) {
  Window* w = FindWindow(hwnd);
  if (!w) return FALSE;
  BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
  bool show = cmdShow != SW_HIDE;
  bool activate = cmdShow != SW_SHOWNA && cmdShow != SW_SHOWNOACTIVATE;
  // Nothing to show or hide, but showing an already visible popup can still make it the active
  // window.
  if (show == static_cast<bool>(wasVisible)) {
    if (show && activate && IsTopLevel(*w) && (w->style & WS_POPUP) && GetActiveWindow() != hwnd &&
        !(w->style & WS_DISABLED))
      SetActiveWindow(hwnd);
    return wasVisible;
  }
  SendMessage(hwnd, WM_SHOWWINDOW, show ? 1 : 0, 0);
  // The WM_SHOWWINDOW handler may have destroyed the window, so the old pointer can't be used
  // without a new lookup.
  if (!(w = FindWindow(hwnd))) return wasVisible;
  if (show) {
    if (IsTopLevel(*w)) {
      // The window is raised and the pixels under it are saved before it is marked visible and
      // invalidated, so the saved bits don't contain the window itself.
      BringToTop(hwnd);
      SaveBitsUnder(*w);
    }
    w->style |= WS_VISIBLE;
    TouchGeometry();
    InvalidateWindow(*w, nullptr, true, true);
    w->needsNcPaint = true;
    if (activate && IsTopLevel(*w) && !(w->style & WS_DISABLED)) SetActiveWindow(hwnd);
  } else {
    w->style &= ~WS_VISIBLE;
    TouchGeometry();
    // What the window covered comes back before the activation moves on, so
    // that the window taking it paints its new look over the restored bits.
    if (IsTopLevel(*w)) {
      // When no saved bits can be put back, the windows that show this area are invalidated to
      // repaint it.
      if (!RestoreBitsUnder(*w)) InvalidateScreenArea(ToDirty(w->rect));
    } else if (Window* p = FindWindow(w->parent)) {
      // InvalidateWindow takes client coordinates, so the child's screen rectangle is shifted by
      // the parent's client origin: 110 becomes 10 when that origin is 100.
      DirtyRect r = ToDirty(w->rect);
      r.left -= p->client.left;
      r.right -= p->client.left;
      r.top -= p->client.top;
      r.bottom -= p->client.top;
      InvalidateWindow(*p, &r, true, false);
    }
    // A hidden top-level window must not stay active, nor keep the focus in itself or one of its
    // controls.
    if (GetActiveWindow() == hwnd || (GetFocus() && TopLevelOf(GetFocus()) == hwnd))
      ForgetWindowInput(hwnd);
  }
  return wasVisible;
}

BOOL MoveWindow(HWND hwnd, int16_t x, int16_t y, int16_t width, int16_t height, BOOL repaint) {
  Window* w = FindWindow(hwnd);
  if (!w) return FALSE;
  bool visible = IsTopLevel(*w) && (w->style & WS_VISIBLE);
  // A save-bits popup that moves puts back what it covered and saves anew.
  if (visible && w->savedBits) RestoreBitsUnder(*w);
  int16_t left = x, top = y;
  if (!IsTopLevel(*w)) {
    if (Window* p = FindWindow(w->parent)) {
      left = static_cast<int16_t>(left + p->client.left);
      top = static_cast<int16_t>(top + p->client.top);
    }
  }
  // Taken before the old rectangle is overwritten: moving from (300, 200) to (320, 190) gives dx =
  // 20 and dy = -10.
  int dx = left - w->rect.left, dy = top - w->rect.top;
  w->rect = RECT{left, top, static_cast<int16_t>(left + std::max<int16_t>(width, 0)),
                 static_cast<int16_t>(top + std::max<int16_t>(height, 0))};
  UpdateClientRect(*w);
  // Children move with their parent.
  std::vector<HWND> stack = w->children;
  // Descendants store screen coordinates too, so each one at any depth is shifted by the same
  // distance. The order of the walk doesn't matter.
  while (!stack.empty()) {
    Window* c = FindWindow(stack.back());
    stack.pop_back();
    if (!c) continue;
    c->rect.left = static_cast<int16_t>(c->rect.left + dx);
    c->rect.right = static_cast<int16_t>(c->rect.right + dx);
    c->rect.top = static_cast<int16_t>(c->rect.top + dy);
    c->rect.bottom = static_cast<int16_t>(c->rect.bottom + dy);
    UpdateClientRect(*c);
    stack.insert(stack.end(), c->children.begin(), c->children.end());
  }
  TouchGeometry();
  // The new rectangle has to be in place by now, as the bits are saved for the new position.
  if (visible) SaveBitsUnder(*w);
  // Sent for a pure move as well; it carries the client width in the low word and the height in
  // the high word.
  SendMessage(hwnd, WM_SIZE, 0,
              MAKELPARAM(static_cast<WORD>(w->client.right - w->client.left),
                         static_cast<WORD>(w->client.bottom - w->client.top)));
  if (w->style & WS_VISIBLE) {
    InvalidateWindow(*w, nullptr, true, true);
    w->needsNcPaint = true;
  }
  (void)repaint;
  return TRUE;
}

void GetWindowRect(HWND hwnd, RECT* rect) {
  if (!rect) return;
  Window* w = FindWindow(hwnd);
  // Handle 0 stands for the whole screen, while an unknown handle gives an empty rectangle.
  if (hwnd == 0) {
    *rect = RECT{0, 0, static_cast<int16_t>(TheScreen().width()),
                 static_cast<int16_t>(TheScreen().height())};
    return;
  }
  *rect = w ? w->rect : RECT{};
}

void GetClientRect(HWND hwnd, RECT* rect) {
  if (!rect) return;
  Window* w = FindWindow(hwnd);
  if (!w) {
    *rect = RECT{};
    return;
  }
  *rect = RECT{0, 0, static_cast<int16_t>(w->client.right - w->client.left),
               static_cast<int16_t>(w->client.bottom - w->client.top)};
}

void ClientToScreen(HWND hwnd, POINT* p) {
  Window* w = FindWindow(hwnd);
  if (!w || !p) return;
  p->x = static_cast<int16_t>(p->x + w->client.left);
  p->y = static_cast<int16_t>(p->y + w->client.top);
}

void ScreenToClient(HWND hwnd, POINT* p) {
  Window* w = FindWindow(hwnd);
  if (!w || !p) return;
  p->x = static_cast<int16_t>(p->x - w->client.left);
  p->y = static_cast<int16_t>(p->y - w->client.top);
}

// For a top-level window this is its owner, which is 0 when it has none.
HWND GetParent(HWND hwnd) {
  Window* w = FindWindow(hwnd);
  if (!w) return 0;
  return IsTopLevel(*w) ? w->owner : w->parent;
}

HWND WindowFromPoint(POINT point) { return HitTest(point); }

LONG GetWindowLong(HWND hwnd, int16_t index) {
  Window* w = FindWindow(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWL_STYLE:
      return static_cast<LONG>(w->style);
    case GWL_EXSTYLE:
      return static_cast<LONG>(w->exStyle);
    default:
      break;
  }
  // The index is a byte offset, and a long takes two entries, low word first. With 8 extra bytes
  // (4 entries), index 4 reads entries 2 and 3; index 6 would need entry 4 and gives 0.
  if (index >= 0 && static_cast<size_t>(index / 2 + 1) < w->extra.size())
    return MAKELONG(static_cast<WORD>(w->extra[index / 2]),
                    static_cast<WORD>(w->extra[index / 2 + 1]));
  return 0;
}

LONG SetWindowLong(HWND hwnd, int16_t index, LONG value) {
  Window* w = FindWindow(hwnd);
  if (!w) return 0;
  // Read before anything is stored, so that every path can return the previous value.
  LONG old = GetWindowLong(hwnd, index);
  switch (index) {
    case GWL_STYLE:
      w->style = static_cast<DWORD>(value);
      // The style includes WS_VISIBLE, so setting it here can show or hide the window without
      // going through ShowWindow.
      TouchGeometry();
      return old;
    case GWL_EXSTYLE:
      w->exStyle = static_cast<DWORD>(value);
      return old;
    default:
      break;
  }
  // An offset outside the extra words stores nothing, and the result is then 0.
  if (index >= 0 && static_cast<size_t>(index / 2 + 1) < w->extra.size()) {
    w->extra[index / 2] = LOWORD(value);
    w->extra[index / 2 + 1] = HIWORD(value);
  }
  return old;
}

WORD GetWindowWord(HWND hwnd, int16_t index) {
  Window* w = FindWindow(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWW_HINSTANCE:
      return w->instance;
    case GWW_HWNDPARENT:
      return IsTopLevel(*w) ? w->owner : w->parent;
    case GWW_ID:
      return w->id;
    default:
      break;
  }
  // A word needs only one entry, so with 8 extra bytes index 6 is still valid here. Negative
  // indexes are ruled out before the cast to an unsigned type.
  if (index >= 0 && static_cast<size_t>(index / 2) < w->extra.size())
    return static_cast<WORD>(w->extra[index / 2]);
  return 0;
}

// Window text lives in the window record, so no message has to carry a
// pointer; WM_SETTEXT tells the window that its text changed.
void SetWindowText(HWND hwnd, LPCSTR text) {
  Window* w = FindWindow(hwnd);
  if (!w) return;
  w->text = text ? text : "";
  SendMessage(hwnd, WM_SETTEXT, 0, 0);
  // The WM_SETTEXT handler may destroy the window. A top-level window shows its text in the
  // caption, so only its frame is repainted; a control redraws its client area.
  if ((w = FindWindow(hwnd))) {
    if (IsTopLevel(*w))
      w->needsNcPaint = true;
    else
      InvalidateRect(hwnd, nullptr, TRUE);
  }
}

int16_t GetWindowText(HWND hwnd, LPSTR buffer, int16_t bufferSize) {
  Window* w = FindWindow(hwnd);
  if (!buffer || bufferSize <= 0) return 0;
  // One byte is kept for the terminator: "Bounce" in a 5-byte buffer becomes "Boun" and the result
  // is 4. An unknown window gives an empty string.
  size_t n = w ? std::min<size_t>(w->text.size(), static_cast<size_t>(bufferSize - 1)) : 0;
  if (n) std::memcpy(buffer, w->text.data(), n);
  buffer[n] = '\0';
  return static_cast<int16_t>(n);
}

// Counts without the terminator, so a buffer for GetWindowText needs one byte more.
int16_t GetWindowTextLength(HWND hwnd) {
  Window* w = FindWindow(hwnd);
  return w ? static_cast<int16_t>(w->text.size()) : 0;
}
