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

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogState* ds = StateOf(dialog);
  switch (message) {
    case WM_CLOSE: {
      HWND cancel = GetDlgItem(dialog, IDCANCEL);
      if (!cancel || IsWindowEnabled(cancel))
        SendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
      return 0;
    }
    case DM_SETDEFID: {
      if (!ds) return 0;
      HWND old = GetDlgItem(dialog, static_cast<int16_t>(ds->defId));
      ds->defId = wParam;
      HWND now = GetDlgItem(dialog, static_cast<int16_t>(wParam));
      if (old && old != now && (CodeOf(old) & DLGC_DEFPUSHBUTTON))
        SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
      if (now && (CodeOf(now) & DLGC_UNDEFPUSHBUTTON))
        SendMessage(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
      return TRUE;
    }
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
      if (wParam == WA_INACTIVE) {
        HWND f = GetFocus();
        if (f && IsChildOf(f, dialog)) ds->lastFocus = f;
      } else {
        HWND f = ds->lastFocus && IsWindow(ds->lastFocus) && Usable(ds->lastFocus)
                     ? ds->lastFocus
                     : GetNextDlgTabItem(dialog, 0, FALSE);
        HWND current = GetFocus();
        if (f && !(current && IsChildOf(current, dialog))) SetFocus(f);
      }
      return 0;
    case WM_SETFOCUS:
      if (ds) {
        HWND f = ds->lastFocus && IsWindow(ds->lastFocus) && Usable(ds->lastFocus)
                     ? ds->lastFocus
                     : GetNextDlgTabItem(dialog, 0, FALSE);
        if (f) SetFocus(f);
      }
      return 0;
    default:
      break;
  }
  return DefWindowProc(dialog, message, wParam, lParam);
}

BOOL IsDialogMessage(HWND dialog, LPMSG msg) {
  if (!msg || !IsWindow(dialog)) return FALSE;
  if (msg->hwnd != dialog && !IsChildOf(msg->hwnd, dialog)) return FALSE;
  HWND focus = GetFocus();
  if (focus && !IsChildOf(focus, dialog)) focus = 0;
  UINT code = focus ? CodeOf(focus) : 0;
  DialogState* ds = StateOf(dialog);
  switch (msg->message) {
    case WM_KEYDOWN:
      if (code & DLGC_WANTALLKEYS) break;
      switch (msg->wParam) {
        case VK_TAB:
          if (code & DLGC_WANTTAB) break;
          if (HWND next = GetNextDlgTabItem(dialog, focus, GetKeyState(VK_SHIFT) < 0))
            SetDialogFocus(dialog, next);
          return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
          if (!focus || (code & DLGC_WANTARROWS)) break;
          bool back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
          HWND next = GetNextDlgGroupItem(dialog, focus, back);
          if (next && next != focus) SetDialogFocus(dialog, next);
          return TRUE;
        }
        case VK_RETURN:
          if (focus && IsPushButtonCode(code))
            Command(dialog, static_cast<WORD>(GetDlgCtrlID(focus)));
          else if (ds)
            Command(dialog, ds->defId);
          return TRUE;
        case VK_ESCAPE:
          Command(dialog, IDCANCEL);
          return TRUE;
        default:
          break;
      }
      break;
    case WM_CHAR:
      // Tab, Enter and Escape typed no character into the dialog.
      if (msg->wParam == '\t' || msg->wParam == '\r' || msg->wParam == 27) {
        if (!(code & (DLGC_WANTALLKEYS | DLGC_WANTTAB))) return TRUE;
        break;
      }
      if (!(code & DLGC_WANTCHARS) && msg->wParam > ' ' &&
          DoMnemonic(dialog, static_cast<BYTE>(msg->wParam)))
        return TRUE;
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
