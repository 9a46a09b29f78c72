// Invalidation and painting: which windows need WM_PAINT, the erase and
// non-client steps of BeginPaint, and the bits saved under popups.
#include <algorithm>
#include <cstring>

#include "user/messages.h"
#include "user/window.h"

namespace w16::user {

namespace {

// A list of a few rectangles; past that, their bounding box stands for them.
constexpr size_t kMaxStaleRects = 16;

// A rectangle already inside a listed one adds nothing. When a new one finds the list full,
// everything collapses into one bounding box, which may cover more than was stale but never less.
void AddStale(std::vector<DirtyRect>& list, const DirtyRect& r) {
  for (const DirtyRect& s : list)
    if (Intersect(s, r) == r) return;
  if (list.size() < kMaxStaleRects) {
    list.push_back(r);
    return;
  }
  DirtyRect box = r;
  for (const DirtyRect& s : list) box = Union(box, s);
  list.assign(1, box);
}

// A window invalidated in this screen area will draw a new look there; the
// save-bits popups above it that cover the area must not put back the old.
void NoteChangedUnderPopups(const Window& w, const DirtyRect& area) {
  if (area.empty() || !(w.style & WS_VISIBLE)) return;
  const std::vector<HWND>& z = ZOrder();
  // The z-order holds top-level windows, so a child is looked up through its top-level window, and
  // the walk goes upward from there.
  auto at = std::find(z.begin(), z.end(), TopLevelOf(w.handle));
  if (at == z.end()) return;
  for (auto above = at + 1; above != z.end(); ++above) {
    Window* popup = FindWindow(*above);
    // Only a visible popup that still holds saved bits can put an old look back.
    if (!popup || !popup->savedBits || !(popup->style & WS_VISIBLE)) continue;
    DirtyRect r = Intersect(area, ToDirty(popup->savedRect));
    if (!r.empty()) AddStale(popup->staleUnder, r);
  }
}

// What is waiting to be painted in the window and its children, in screen
// coordinates, as stale parts of the popup's bits: the screen there shows a
// look the window has already given up.
void NotePendingPaints(const Window& w, Window& popup) {
  // A hidden window ends the descent, so its children are not looked at either.
  if (!(w.style & WS_VISIBLE)) return;
  DirtyRect saved = ToDirty(popup.savedRect);
  if (w.needsNcPaint) {
    DirtyRect r = Intersect(ToDirty(w.rect), saved);
    if (!r.empty()) AddStale(popup.staleUnder, r);
  }
  if (w.needsPaint && !w.invalid.empty()) {
    // The invalid area is in client coordinates and is moved to the screen by the client origin:
    // {0, 0, 10, 10} in a client area at (100, 50) becomes {100, 50, 110, 60}.
    DirtyRect area{w.invalid.left + w.client.left, w.invalid.top + w.client.top,
                   w.invalid.right + w.client.left, w.invalid.bottom + w.client.top};
    DirtyRect r = Intersect(area, saved);
    if (!r.empty()) AddStale(popup.staleUnder, r);
  }
  for (HWND c : w.children)
    if (const Window* child = FindWindow(c)) NotePendingPaints(*child, popup);
}

}  // namespace

// The rectangle is in client coordinates, and null means the whole client area. Repeated calls
// grow one bounding rectangle, and a request to erase stays set even if a later call does not ask
// for it.
void InvalidateWindow(Window& w, const DirtyRect* r, bool erase, bool withChildren) {
  DirtyRect all{0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top};
  DirtyRect add = r ? Intersect(*r, all) : all;
  if (!add.empty()) {
    NoteChangedUnderPopups(w, DirtyRect{add.left + w.client.left, add.top + w.client.top,
                                        add.right + w.client.left, add.bottom + w.client.top});
    w.invalid = Union(w.invalid, add);
    w.needsPaint = true;
    if (erase) w.needsErase = true;
  }
  if (!withChildren) return;
  for (HWND c : w.children) {
    Window* cw = FindWindow(c);
    if (!cw) continue;
    if (r) {
      DirtyRect local = *r;
      // Each child gets the rectangle in its own client coordinates, and its own call clips it.
      // With the parent's client at x 100 and the child's at 130, dx is 30 and a left edge of 40
      // becomes 10.
      int dx = cw->client.left - w.client.left, dy = cw->client.top - w.client.top;
      local.left -= dx;
      local.right -= dx;
      local.top -= dy;
      local.bottom -= dy;
      InvalidateWindow(*cw, &local, erase, true);
    } else {
      InvalidateWindow(*cw, nullptr, erase, true);
    }
  }
}

void InvalidateScreenArea(const DirtyRect& area) {
  for (HWND h : ZOrder()) {
    Window* w = FindWindow(h);
    if (!w || !(w->style & WS_VISIBLE)) continue;
    DirtyRect r = Intersect(area, ToDirty(w->rect));
    if (r.empty()) continue;
    // Noted here for the whole overlap, frame included, because InvalidateWindow below reports
    // only the part inside the client area.
    NoteChangedUnderPopups(*w, r);
    w->needsNcPaint = true;
    // These coordinates can be negative where the area covers the frame or caption;
    // InvalidateWindow clips them.
    DirtyRect local{r.left - w->client.left, r.top - w->client.top, r.right - w->client.left,
                    r.bottom - w->client.top};
    InvalidateWindow(*w, &local, true, true);
  }
}

namespace {

// The parts of the area that the windows under the popup show, each window
// where it is on top: a window below another shows nothing there that could
// be stale, and painting it there would only put its look over bits the
// window above it will put back.
void InvalidateShownArea(const DirtyRect& area, const Window& popup) {
  std::vector<DirtyRect> left{area};
  const std::vector<HWND>& z = ZOrder();
  for (auto it = z.rbegin(); it != z.rend() && !left.empty(); ++it) {
    Window* w = FindWindow(*it);
    if (!w || w == &popup || !(w->style & WS_VISIBLE)) continue;
    DirtyRect rect = ToDirty(w->rect);
    for (const DirtyRect& piece : left) {
      DirtyRect r = Intersect(piece, rect);
      if (r.empty()) continue;
      NoteChangedUnderPopups(*w, r);
      w->needsNcPaint = true;
      DirtyRect local{r.left - w->client.left, r.top - w->client.top, r.right - w->client.left,
                      r.bottom - w->client.top};
      InvalidateWindow(*w, &local, true, true);
    }
    Subtract(left, rect);
  }
}

HWND FirstNeedingPaint(HWND hwnd) {
  Window* w = FindWindow(hwnd);
  if (!w || !(w->style & WS_VISIBLE)) return 0;
  // A parent comes before its children, so that they paint over it. The window keeps being found
  // until its flags are cleared, which BeginPaint does; nothing here clears them.
  if (w->needsPaint || w->needsNcPaint) return hwnd;
  for (HWND c : w->children)
    if (HWND h = FirstNeedingPaint(c)) return h;
  return 0;
}
}  // namespace

HWND NextWindowToPaint() {
  for (HWND h : ZOrder())
    if (HWND p = FirstNeedingPaint(h)) return p;
  return 0;
}

void SaveBitsUnder(Window& w) {
  // Must run before the popup draws, since it copies what the screen shows now. If nothing is
  // saved, because the class lacks CS_SAVEBITS, the window is off the screen or allocation fails,
  // RestoreBitsUnder has nothing to put back.
  if (!w.cls || !(w.cls->wc.style & CS_SAVEBITS) || !IsTopLevel(w)) return;
  Screen& screen = TheScreen();
  DirtyRect r = Intersect(ToDirty(w.rect), DirtyRect{0, 0, screen.width(), screen.height()});
  w.savedBits.reset();
  w.staleUnder.clear();
  if (r.empty()) return;
  auto saved = std::make_unique<Surface>();
  if (!saved->Allocate(r.right - r.left, r.bottom - r.top, screen.depth())) return;
  size_t bytes = static_cast<size_t>(saved->width()) * saved->bytesPerPixel();
  for (int y = 0; y < saved->height(); ++y)
    std::memcpy(saved->row8(y), screen.surface().row8(r.top + y) + r.left * saved->bytesPerPixel(),
                bytes);
  w.savedBits = std::move(saved);
  w.savedRect = ToRect(r);
  // Windows below that still wait to paint have an outdated look in the bits just copied, so those
  // parts are marked stale at once. The loop stops at the popup itself because the order runs from
  // bottom to top.
  for (HWND below : ZOrder()) {
    if (below == w.handle) break;
    if (const Window* b = FindWindow(below)) NotePendingPaints(*b, w);
  }
}

bool RestoreBitsUnder(Window& w) {
  if (!w.savedBits) return false;
  Screen& screen = TheScreen();
  const Surface& saved = *w.savedBits;
  RECT r = w.savedRect;
  bool fits = r.left >= 0 && r.top >= 0 && r.left + saved.width() <= screen.width() &&
              r.top + saved.height() <= screen.height() && saved.depth() == screen.depth();
  if (fits) {
    size_t bytes = static_cast<size_t>(saved.width()) * saved.bytesPerPixel();
    for (int y = 0; y < saved.height(); ++y)
      std::memcpy(screen.surface().row8(r.top + y) + r.left * saved.bytesPerPixel(), saved.row8(y),
                  bytes);
    screen.MarkDirty(r.left, r.top, r.left + saved.width(), r.top + saved.height());
  }
  w.savedBits.reset();
  // Where a window below changed meanwhile, the bits put back are its old
  // look: it paints there again before the screen is next shown.
  std::vector<DirtyRect> stale = std::move(w.staleUnder);
  w.staleUnder.clear();
  if (fits)
    for (const DirtyRect& area : stale) InvalidateShownArea(area, w);
  return fits;
}

}  // namespace w16::user

using namespace w16;
using namespace w16::user;

void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  // A zero handle stands for the whole screen: every visible window on it is marked, frames
  // included, and rect and erase are not consulted.
  if (hwnd == 0) {
    InvalidateScreenArea(DirtyRect{0, 0, TheScreen().width(), TheScreen().height()});
    return;
  }
  Window* w = FindWindow(hwnd);
  if (!w) return;
  if (rect) {
    DirtyRect r = ToDirty(*rect);
    InvalidateWindow(*w, &r, erase != 0, true);
  } else {
    InvalidateWindow(*w, nullptr, erase != 0, true);
  }
}

void ValidateRect(HWND hwnd, const RECT* /*rect*/) {
  Window* w = FindWindow(hwnd);
  if (!w) return;
  w->needsPaint = false;
  w->needsErase = false;
  w->invalid = DirtyRect{};
}

void UpdateWindow(HWND hwnd) {
  Window* w = FindWindow(hwnd);
  // The message goes straight to the window procedure, ahead of anything queued. Only this
  // window's own flags count, not those of its children.
  if (w && (w->needsPaint || w->needsNcPaint) && (w->style & WS_VISIBLE))
    SendMessage(hwnd, WM_PAINT, 0, 0);
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
  Window* w = FindWindow(hwnd);
  if (!w) return 0;
  if (w->needsNcPaint) {
    // Cleared before the message is sent, so a request made while the frame is drawn is kept. The
    // handler may destroy the window, so the pointer is looked up again.
    w->needsNcPaint = false;
    SendMessage(hwnd, WM_NCPAINT, 0, 0);
    if (!(w = FindWindow(hwnd))) return 0;
  }
  HDC hdc = GetDC(hwnd);
  // The state is copied and cleared before WM_ERASEBKGND, so an invalidation made during the erase
  // stays for the next WM_PAINT. After that message w is no longer used, as the handler could have
  // destroyed the window.
  bool erase = w->needsErase;
  RECT area = w->invalid.empty() ? RECT{} : ToRect(w->invalid);
  w->needsErase = false;
  w->needsPaint = false;
  w->invalid = DirtyRect{};
  BOOL erased = FALSE;
  if (erase) erased = SendMessage(hwnd, WM_ERASEBKGND, hdc, 0) ? TRUE : FALSE;
  // The erase field is TRUE whenever the background was not erased here, also when no erase had
  // been asked for.
  if (paint) *paint = PAINTSTRUCT{hdc, static_cast<BOOL>(!erased), area};
  return hdc;
}

void EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  if (paint) ReleaseDC(hwnd, paint->hdc);
}
