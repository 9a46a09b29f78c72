// The dialog manager: the default dialog procedure and the keyboard of a
// dialog: Tab and Shift+Tab through the enabled tab stops, the arrow keys
// within a group, Enter for the default (or the focused) push button, Escape
// for Cancel, and mnemonics, with Alt or, outside edit fields, alone.
#include <cctype>

#include "user/controls/controls.h"
#include "user/dialog.h"
#include "user/messages.h"

namespace w16::user {

namespace {

DialogState* StateOf(HWND hwnd) {
  Window* w = FindWindow(hwnd);
  return w && w->dialog ? w->dialog.get() : nullptr;
}

bool Usable(HWND hwnd) {
  Window* w = FindWindow(hwnd);
  return w && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED);
}

bool IsChildOf(HWND child, HWND dialog) {
  for (Window* w = FindWindow(child); w && !IsTopLevel(*w); w = FindWindow(w->parent))
    if (w->parent == dialog) return true;
  return false;
}

UINT CodeOf(HWND control) { return static_cast<UINT>(SendMessage(control, WM_GETDLGCODE, 0, 0)); }

bool IsPushButtonCode(UINT code) { return code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON); }

void Command(HWND dialog, WORD id) {
  HWND control = GetDlgItem(dialog, static_cast<int16_t>(id));
  if (control && !IsWindowEnabled(control)) return;
  SendMessage(dialog, WM_COMMAND, id, MAKELPARAM(control, BN_CLICKED));
}

// The control a mnemonic letter reaches: an enabled button with it, or the
// control right after an enabled static text with it. The search starts
// after the focused control, so that controls sharing a letter take turns.
HWND MnemonicTarget(HWND dialog, char letter) {
  Window* d = FindWindow(dialog);
  if (!d || !letter || d->children.empty()) return 0;
  const auto& kids = d->children;
  size_t n = kids.size(), start = n - 1;
  for (size_t i = 0; i < n; ++i)
    if (kids[i] == GetFocus()) start = i;
  for (size_t step = 1; step <= n; ++step) {
    size_t i = (start + step) % n;
    Window* w = FindWindow(kids[i]);
    if (!w || !Usable(kids[i]) || MnemonicOf(w->text.c_str()) != letter) continue;
    if (!(CodeOf(kids[i]) & DLGC_STATIC)) return kids[i];
    for (size_t j = i + 1; j < n; ++j) {
      if (CodeOf(kids[j]) & DLGC_STATIC) continue;
      if (Usable(kids[j])) return kids[j];
      break;
    }
  }
  return 0;
}

bool DoMnemonic(HWND dialog, BYTE ch) {
  char letter = static_cast<char>(std::toupper(ch));
  HWND target = MnemonicTarget(dialog, letter);
  if (!target) return false;
  if (CodeOf(target) & DLGC_BUTTON) {
    SetDialogFocus(dialog, target);
    PressButton(target);
  } else {
    SetDialogFocus(dialog, target);
  }
  return true;
}

bool StartsGroup(HWND hwnd, size_t index) {
  Window* w = FindWindow(hwnd);
  return index == 0 || (w && (w->style & WS_GROUP));
}

}  // namespace

void SetDialogFocus(HWND dialog, HWND control) {
  SetFocus(control);
  if (GetFocus() != control) return;
  if (CodeOf(control) & DLGC_HASSETSEL) SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
  if (DialogState* ds = StateOf(dialog)) ds->lastFocus = control;
}

}  // namespace w16::user

using namespace w16;
using namespace w16::user;

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  Window* d = FindWindow(dialog);
  if (!d || d->children.empty()) return 0;
  const auto& kids = d->children;
  size_t n = kids.size();
  // From no control, forward starts at the first and backward at the last.
  size_t start = previous ? 0 : n - 1;
  for (size_t i = 0; i < n; ++i)
    if (kids[i] == control) start = i;
  for (size_t step = 1; step <= n; ++step) {
    size_t i = previous ? (start + n - step) % n : (start + step) % n;
    Window* w = FindWindow(kids[i]);
    if (w && (w->style & WS_TABSTOP) && Usable(kids[i])) return kids[i];
  }
  return 0;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  Window* d = FindWindow(dialog);
  if (!d) return 0;
  const auto& kids = d->children;
  size_t n = kids.size(), at = n;
  for (size_t i = 0; i < n; ++i)
    if (kids[i] == control) at = i;
  if (at == n) return 0;
  size_t first = at, last = at;
  while (!StartsGroup(kids[first], first)) --first;
  while (last + 1 < n && !StartsGroup(kids[last + 1], last + 1)) ++last;
  size_t size = last - first + 1;
  for (size_t step = 1; step < size; ++step) {
    size_t offset = previous ? (at - first + size - step) % size : (at - first + step) % size;
    HWND h = kids[first + offset];
    if (Usable(h) && !(CodeOf(h) & DLGC_STATIC)) return h;
  }
  return control;
}

namespace {

// DM_SETDEFID: the old default button loses its default look, the new one
// takes it.
void SetDefaultId(HWND dialog, DialogState* ds, WPARAM id) {
  HWND old = GetDlgItem(dialog, static_cast<int16_t>(ds->defId));
  ds->defId = id;
  HWND now = GetDlgItem(dialog, static_cast<int16_t>(id));
  if (old && old != now && (CodeOf(old) & DLGC_DEFPUSHBUTTON))
    SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  if (now && (CodeOf(now) & DLGC_UNDEFPUSHBUTTON))
    SendMessage(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

// The control that had the focus when the dialog last lost it, while it
// can still take it; else the first tab stop.
HWND FocusToRestore(HWND dialog, const DialogState* ds) {
  if (ds->lastFocus && IsWindow(ds->lastFocus) && Usable(ds->lastFocus)) return ds->lastFocus;
  return GetNextDlgTabItem(dialog, 0, FALSE);
}

void OnActivate(HWND dialog, DialogState* ds, WPARAM state) {
  if (state == WA_INACTIVE) {
    HWND f = GetFocus();
    if (f && IsChildOf(f, dialog)) ds->lastFocus = f;
    return;
  }
  HWND f = FocusToRestore(dialog, ds);
  HWND current = GetFocus();
  if (f && !(current && IsChildOf(current, dialog))) SetFocus(f);
}

}  // namespace

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogState* ds = StateOf(dialog);
  switch (message) {
    case WM_CLOSE: {
      HWND cancel = GetDlgItem(dialog, IDCANCEL);
      if (!cancel || IsWindowEnabled(cancel))
        SendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
      return 0;
    }
    case DM_SETDEFID:
      if (!ds) return 0;
      SetDefaultId(dialog, ds, wParam);
      return TRUE;
    case DM_GETDEFID:
      return ds ? MAKELONG(ds->defId, 0x534B) : 0;
    case WM_NEXTDLGCTL: {
      HWND target =
          lParam ? static_cast<HWND>(wParam) : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
      if (target && IsChildOf(target, dialog)) SetDialogFocus(dialog, target);
      return 0;
    }
    case WM_ACTIVATE:
      if (!ds) break;
      OnActivate(dialog, ds, wParam);
      return 0;
    case WM_SETFOCUS:
      if (ds) {
        if (HWND f = FocusToRestore(dialog, ds)) SetFocus(f);
      }
      return 0;
    default:
      break;
  }
  return DefWindowProc(dialog, message, wParam, lParam);
}

namespace {

// The dialog's own keys: Tab, the arrows within a group, Enter and Escape,
// unless the control with the focus wants them. True when one was used.
bool DialogKey(HWND dialog, HWND focus, UINT code, const DialogState* ds, WPARAM key) {
  if (code & DLGC_WANTALLKEYS) return false;
  switch (key) {
    case VK_TAB:
      if (code & DLGC_WANTTAB) return false;
      if (HWND next = GetNextDlgTabItem(dialog, focus, GetKeyState(VK_SHIFT) < 0))
        SetDialogFocus(dialog, next);
      return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      if (!focus || (code & DLGC_WANTARROWS)) return false;
      bool back = key == VK_LEFT || key == VK_UP;
      HWND next = GetNextDlgGroupItem(dialog, focus, back);
      if (next && next != focus) SetDialogFocus(dialog, next);
      return true;
    }
    case VK_RETURN:
      if (focus && IsPushButtonCode(code))
        Command(dialog, static_cast<WORD>(GetDlgCtrlID(focus)));
      else if (ds)
        Command(dialog, ds->defId);
      return true;
    case VK_ESCAPE:
      Command(dialog, IDCANCEL);
      return true;
    default:
      return false;
  }
}

// A typed character: Tab, Enter and Escape typed none into the dialog; a
// letter may be a control's mnemonic. True when it was used up.
bool DialogChar(HWND dialog, UINT code, WPARAM ch) {
  if (ch == '\t' || ch == '\r' || ch == 27) return !(code & (DLGC_WANTALLKEYS | DLGC_WANTTAB));
  return !(code & DLGC_WANTCHARS) && ch > ' ' && DoMnemonic(dialog, static_cast<BYTE>(ch));
}

}  // namespace

BOOL IsDialogMessage(HWND dialog, LPMSG msg) {
  if (!msg || !IsWindow(dialog)) return FALSE;
  if (msg->hwnd != dialog && !IsChildOf(msg->hwnd, dialog)) return FALSE;
  HWND focus = GetFocus();
  if (focus && !IsChildOf(focus, dialog)) focus = 0;
  UINT code = focus ? CodeOf(focus) : 0;
  switch (msg->message) {
    case WM_KEYDOWN:
      if (DialogKey(dialog, focus, code, StateOf(dialog), msg->wParam)) return TRUE;
      break;
    case WM_CHAR:
      if (DialogChar(dialog, code, msg->wParam)) return TRUE;
      break;
    case WM_SYSCHAR:
      if (msg->wParam > ' ' && DoMnemonic(dialog, static_cast<BYTE>(msg->wParam))) return TRUE;
      break;
    default:
      break;
  }
  TranslateMessage(msg);
  DispatchMessage(msg);
  return TRUE;
}
