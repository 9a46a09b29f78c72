// Tells the backend about the controls of the active window: their kind,
// text, place and state, and which has the keyboard. A backend that mirrors
// a dialog outside the screen (the page's text field that brings up a
// phone's keyboard, its accessible copy of the dialog) needs that; the
// others ignore it. Made just before a frame is shown, as the report of
// top-level windows is, so that the mirror and the pixels agree.
#include <algorithm>
#include <vector>

#include "core/session.h"
#include "user/controls/button.h"
#include "user/controls/edit.h"
#include "user/input.h"
#include "user/messages.h"
#include "user/window.h"

namespace w16::user {

namespace {

struct ReportState {
  std::vector<ControlState> controls;
  bool made = false;  // nothing reported yet: the first report goes out even when empty
};

ReportState& State() {
  static ReportState state;
  return state;
}

ControlState::Kind KindOf(const Window& w) {
  using Kind = ControlState::Kind;
  if (!w.cls) return Kind::kOther;
  const char* name = w.cls->name.c_str();
  if (lstrcmpi(name, "EDIT") == 0) return Kind::kEdit;
  if (lstrcmpi(name, "STATIC") == 0)
    return (w.style & 0x0F) == SS_ICON ? Kind::kOther : Kind::kLabel;
  if (lstrcmpi(name, "BUTTON") != 0) return Kind::kOther;
  if (IsPushButton(w)) return Kind::kPushButton;
  if (IsCheckBox(w)) return Kind::kCheckBox;
  if (ButtonKind(w) == BS_GROUPBOX) return Kind::kGroupBox;
  return Kind::kOther;
}

ControlState Describe(const Window& w, HWND focus) {
  ControlState c;
  c.id = w.handle;
  c.kind = KindOf(w);
  c.text = w.text;
  c.left = w.rect.left;
  c.top = w.rect.top;
  c.right = w.rect.right;
  c.bottom = w.rect.bottom;
  c.enabled = (w.style & WS_DISABLED) == 0;
  c.focused = w.handle == focus;
  if (c.kind == ControlState::Kind::kCheckBox)
    c.checked = static_cast<int>(w.userData & kButtonCheckMask);
  if (c.kind == ControlState::Kind::kEdit) {
    c.password = IsPassword(w);
    if (const EditState* e = EditStateOf(w.handle)) {
      c.selectionStart = std::min(e->anchor, e->caret);
      c.selectionEnd = std::max(e->anchor, e->caret);
    }
  }
  return c;
}

}  // namespace

void ReportActiveControls() {
  ReportState& st = State();
  std::vector<ControlState> now;
  HWND focus = GetFocus();
  if (const Window* top = FindWindow(GetActiveWindow())) {
    for (HWND h : top->children) {
      const Window* w = FindWindow(h);
      if (w && !w->destroying && (w->style & WS_VISIBLE)) now.push_back(Describe(*w, focus));
    }
  }
  if (st.made && now == st.controls) return;
  st.controls = std::move(now);
  st.made = true;
  Backend().ActiveControlsChanged(st.controls);
}

void ResetControlReport() { State() = ReportState{}; }

}  // namespace w16::user
