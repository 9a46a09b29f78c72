// Tells the backend which top-level windows the program shows, where, under
// which caption, and which is active. A backend that shows each of them in a
// window of its own (the configure dialogs on a desktop) needs that; the
// others ignore it. The report is made just before a frame is shown, so the
// backend's windows and the pixels it puts in them always agree.
#include <vector>

#include "core/session.h"
#include "user/input.h"
#include "user/messages.h"
#include "user/window.h"

namespace w16::user {

namespace {

struct ReportState {
  std::vector<TopLevelWindow> windows;
  uintptr_t active = 0;
  bool made = false;  // nothing reported yet: the first report goes out even when empty
};

ReportState& State() {
  static ReportState state;
  return state;
}

TopLevelWindow Describe(const Window& w) {
  TopLevelWindow t;
  t.id = w.handle;
  // A window owned by a control belongs to the control's dialog.
  t.owner = w.owner ? TopLevelOf(w.owner) : 0;
  if (!t.owner && w.openedFor && IsWindow(w.openedFor)) t.owner = w.openedFor;
  t.left = w.rect.left;
  t.top = w.rect.top;
  t.right = w.rect.right;
  t.bottom = w.rect.bottom;
  t.caption = w.text;
  t.framed = (w.style & WS_CAPTION) == WS_CAPTION;
  t.enabled = (w.style & WS_DISABLED) == 0;
  return t;
}

}  // namespace

void ReportTopLevels() {
  ReportState& st = State();
  std::vector<TopLevelWindow> now;
  now.reserve(st.windows.size());
  for (HWND h : ZOrder()) {
    const Window* w = FindWindow(h);
    if (w && !w->destroying && (w->style & WS_VISIBLE)) now.push_back(Describe(*w));
  }
  HWND activeHwnd = GetActiveWindow();
  uintptr_t active = activeHwnd;
  if (st.made && now == st.windows && active == st.active) return;
  st.windows = std::move(now);
  st.active = active;
  st.made = true;
  Backend().TopLevelWindowsChanged(st.windows, st.active);
}

void ResetTopLevelReport() { State() = ReportState{}; }

}  // namespace w16::user
