/*
 * Keeps the window classes and the stacking of top-level windows, and works out which window lies
 * under a point and what each may draw on. The windows themselves live in the handle table and are
 * named here by handle, so each use looks them up again and copes with null. Stacking runs from
 * bottom to top: hit tests walk it backwards, clipping walks it forwards from the window.
 * ResetWindows installs WindowDcGeometry as the source of drawing areas, and changes to the
 * stacking call TouchGeometry.
 */
#include "user/window.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "gdi/window_geometry.h"
#include "user/messages.h"

namespace w16::user {

namespace {

struct WindowState {
  std::vector<std::unique_ptr<WindowClass>> classes;
  std::vector<HWND> zOrder;  // top-level windows, bottom first
};

WindowState& State() {
  static WindowState state;
  return state;
}

bool SameName(const std::string& a, LPCSTR b) { return lstrcmpi(a.c_str(), b) == 0; }

}  // namespace

Window* FindWindow(HWND hwnd) { return Handles().Get<Window>(hwnd, ObjectKind::Window); }

// Names compare without regard to case, and the first match wins, so the order of the list decides
// between two classes of one name.
const WindowClass* FindClass(LPCSTR name) {
  if (!name) return nullptr;
  for (auto& c : State().classes)
    if (SameName(c->name, name)) return c.get();
  return nullptr;
}

void RegisterSystemClass(LPCSTR name, WNDPROC proc, UINT style, HBRUSH background) {
  auto c = std::make_unique<WindowClass>();
  c->name = name;
  c->wc.style = style;
  c->wc.lpfnWndProc = proc;
  c->wc.hbrBackground = background;
  c->wc.lpszClassName = nullptr;
  c->system = true;
  State().classes.push_back(std::move(c));
}

bool IsTopLevel(const Window& w) { return (w.style & WS_CHILD) == 0; }

// Climbs the parent links until it meets a window without WS_CHILD. The answer is 0 when the
// handle, or a parent on the way up, no longer names a window.
HWND TopLevelOf(HWND hwnd) {
  Window* w = FindWindow(hwnd);
  while (w && !IsTopLevel(*w) && w->parent) {
    hwnd = w->parent;
    w = FindWindow(hwnd);
  }
  return w ? hwnd : 0;
}

const std::vector<HWND>& ZOrder() { return State().zOrder; }

void BringToTop(HWND hwnd) {
  auto& z = State().zOrder;
  auto it = std::find(z.begin(), z.end(), hwnd);
  if (it == z.end()) return;
  z.erase(it);
  Window* w = FindWindow(hwnd);
  bool topmost = w && (w->exStyle & WS_EX_TOPMOST);
  // A window goes above every window of its band; topmost windows stay above
  // the others.
  auto pos = z.end();
  // With A and B normal and T topmost, raising A in {A, B, T} stops before T and gives {B, A, T};
  // raising T puts it at the very end.
  if (!topmost) {
    pos = std::find_if(z.begin(), z.end(), [](HWND h) {
      Window* o = FindWindow(h);
      return o && (o->exStyle & WS_EX_TOPMOST);
    });
  }
  z.insert(pos, hwnd);
  TouchGeometry();
}

bool IsReallyVisible(const Window& w) {
  const Window* p = &w;
  while (p) {
    if (!(p->style & WS_VISIBLE)) return false;
    if (IsTopLevel(*p)) return true;
    p = FindWindow(p->parent);
  }
  return false;
}

namespace {
bool Contains(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}
// Tries the last child first, as it lies uppermost, and goes down into the first one that takes
// the point. When none does, the window itself is the answer.
HWND DeepestChild(HWND hwnd, POINT p) {
  Window* w = FindWindow(hwnd);
  if (!w) return 0;
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
    Window* c = FindWindow(*it);
    if (!c || !(c->style & WS_VISIBLE) || !Contains(c->rect, p)) continue;
    // A child that answers HTTRANSPARENT (a group box) lets the point through.
    if (SendMessage(*it, WM_NCHITTEST, 0,
                    MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y))) == HTTRANSPARENT)
      continue;
    return DeepestChild(*it, p);
  }
  return hwnd;
}
}  // namespace

HWND HitTest(POINT p) {
  auto& z = State().zOrder;
  for (auto it = z.rbegin(); it != z.rend(); ++it) {
    Window* w = FindWindow(*it);
    if (w && (w->style & WS_VISIBLE) && Contains(w->rect, p)) return DeepestChild(*it, p);
  }
  return 0;
}

HWND HitTestWithin(HWND top, POINT p) {
  Window* w = FindWindow(top);
  if (!w || !IsTopLevel(*w) || !(w->style & WS_VISIBLE) || !Contains(w->rect, p)) return 0;
  return DeepestChild(top, p);
}

NonClientMetrics MetricsFor(DWORD style, DWORD exStyle) {
  NonClientMetrics m;
  if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
    m.border = 4;
  else if (style & WS_BORDER)
    m.border = 1;
  // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so the whole mask has to match;
  // either bit alone gives no caption.
  if ((style & WS_CAPTION) == WS_CAPTION) m.caption = GetSystemMetrics(SM_CYCAPTION) - 1;
  // Child controls draw their own borders inside their rectangle.
  if (style & WS_CHILD) m = NonClientMetrics{};
  return m;
}

void UpdateClientRect(Window& w) {
  NonClientMetrics m = MetricsFor(w.style, w.exStyle);
  w.client = RECT{static_cast<int16_t>(w.rect.left + m.border),
                  static_cast<int16_t>(w.rect.top + m.border + m.caption),
                  static_cast<int16_t>(w.rect.right - m.border),
                  static_cast<int16_t>(w.rect.bottom - m.border)};
  // A window narrower than its borders would turn inside out: at left 0, right 5 and border 4 the
  // client runs from 4 to 1, so right becomes 4 and the width 0.
  if (w.client.right < w.client.left) w.client.right = w.client.left;
  if (w.client.bottom < w.client.top) w.client.bottom = w.client.top;
}

DirtyRect ToDirty(const RECT& r) { return DirtyRect{r.left, r.top, r.right, r.bottom}; }
RECT ToRect(const DirtyRect& d) {
  return RECT{static_cast<int16_t>(d.left), static_cast<int16_t>(d.top),
              static_cast<int16_t>(d.right), static_cast<int16_t>(d.bottom)};
}

void Subtract(std::vector<DirtyRect>& region, const DirtyRect& cut) {
  if (cut.empty()) return;
  std::vector<DirtyRect> out;
  out.reserve(region.size() + 4);
  for (const DirtyRect& r : region) {
    DirtyRect i = Intersect(r, cut);
    if (i.empty()) {
      out.push_back(r);
      continue;
    }
    // Up to four pieces remain, none overlapping. Cutting 20,20,40,40 out of 0,0,100,100 leaves
    // full-width bands from 0 to 20 and 40 to 100, and beside the hole 0,20,20,40 and
    // 40,20,100,40.
    if (r.top < i.top) out.push_back({r.left, r.top, r.right, i.top});
    if (i.bottom < r.bottom) out.push_back({r.left, i.bottom, r.right, r.bottom});
    if (r.left < i.left) out.push_back({r.left, i.top, i.left, i.bottom});
    if (i.right < r.right) out.push_back({i.right, i.top, r.right, i.bottom});
  }
  region.swap(out);
}

namespace {

// What the device contexts of a window may draw on.
bool WindowDcGeometry(HWND hwnd, gdi::DcGeometry* out) {
  Screen& screen = TheScreen();
  DirtyRect screenRect{0, 0, screen.width(), screen.height()};
  Window* w = FindWindow(hwnd);
  // False means there is no such window; a window that exists but shows nothing returns true with
  // an empty visible list.
  if (!w) return false;
  out->originX = w->client.left;
  out->originY = w->client.top;
  out->width = w->client.right - w->client.left;
  out->height = w->client.bottom - w->client.top;
  out->visible.clear();
  if (!IsReallyVisible(*w)) return true;
  DirtyRect area = Intersect(ToDirty(w->client), screenRect);
  // Children are clipped to every ancestor's client area.
  for (Window* p = w; !IsTopLevel(*p);) {
    p = FindWindow(p->parent);
    if (!p) break;
    area = Intersect(area, ToDirty(p->client));
  }
  if (area.empty()) return true;
  out->visible.push_back(area);
  // A window never draws over its own children.
  for (HWND c : w->children) {
    Window* cw = FindWindow(c);
    if (cw && (cw->style & WS_VISIBLE)) Subtract(out->visible, ToDirty(cw->rect));
  }
  // Nor over the top-level windows above its own.
  HWND top = TopLevelOf(hwnd);
  auto& z = State().zOrder;
  auto it = std::find(z.begin(), z.end(), top);
  if (it != z.end()) {
    for (++it; it != z.end(); ++it) {
      Window* above = FindWindow(*it);
      if (above && (above->style & WS_VISIBLE)) Subtract(out->visible, ToDirty(above->rect));
    }
  }
  return true;
}

}  // namespace

// Window records point into the class list through cls, so windows have to be gone before this
// clears it.
void ResetWindows() {
  WindowState& s = State();
  s.zOrder.clear();
  s.classes.clear();
  gdi::SetWindowGeometrySource(WindowDcGeometry);
  TouchGeometry();
}

namespace {
std::vector<HWND>& ZOrderMutable() { return State().zOrder; }
}  // namespace

void AddTopLevel(HWND hwnd) {
  // BringToTop ignores a handle that is not in the list, so it goes in first and is then moved
  // below the topmost band if need be.
  ZOrderMutable().push_back(hwnd);
  BringToTop(hwnd);
}
void RemoveTopLevel(HWND hwnd) {
  auto& z = ZOrderMutable();
  z.erase(std::remove(z.begin(), z.end(), hwnd), z.end());
  TouchGeometry();
}

std::vector<std::unique_ptr<WindowClass>>& Classes() { return State().classes; }

}  // namespace w16::user
