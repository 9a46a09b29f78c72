// The dialog manager: the default dialog procedure and the keyboard of a
// dialog (Tab, Enter, Escape, Space and mnemonics).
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

void FocusControl(HWND dialog, HWND control, bool selectAll) {
  SetFocus(control);
  if (selectAll && (CodeOf(control) & DLGC_HASSETSEL)) SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
  if (DialogState* ds = StateOf(dialog)) ds->lastFocus = control;
}

void Command(HWND dialog, WORD id) {
  HWND control = GetDlgItem(dialog, static_cast<int16_t>(id));
  if (control && !IsWindowEnabled(control)) return;
  SendMessage(dialog, WM_COMMAND, id, MAKELPARAM(control, BN_CLICKED));
}

// The control a mnemonic letter reaches: a button with it, or the first tab
// stop after a static text with it.
HWND MnemonicTarget(HWND dialog, char letter) {
  Window* d = FindWindow(dialog);
  if (!d || !letter) return 0;
  const auto& kids = d->children;
  for (size_t i = 0; i < kids.size(); ++i) {
    Window* w = FindWindow(kids[i]);
    if (!w || !(w->style & WS_VISIBLE) || MnemonicOf(w->text.c_str()) != letter) continue;
    if (CodeOf(kids[i]) & DLGC_STATIC) {
      for (size_t j = i + 1; j < kids.size(); ++j) {
        Window* n = FindWindow(kids[j]);
        if (n && (CodeOf(kids[j]) & DLGC_STATIC)) continue;
        if (n && Usable(kids[j])) return kids[j];
        break;
      }
      continue;
    }
    if (Usable(kids[i])) return kids[i];
  }
  return 0;
}

bool DoMnemonic(HWND dialog, BYTE ch) {
  char letter = static_cast<char>(std::toupper(ch));
  HWND target = MnemonicTarget(dialog, letter);
  if (!target) return false;
  if (CodeOf(target) & DLGC_BUTTON) {
    Window* w = FindWindow(target);
    DWORD kind = w->style & 0x0F;
    FocusControl(dialog, target, false);
    if (kind != BS_GROUPBOX) PressButton(target);
  } else {
    FocusControl(dialog, target, true);
  }
  return true;
}

}  // namespace

}  // namespace w16::user

using namespace w16;
using namespace w16::user;

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  Window* d = FindWindow(dialog);
  if (!d || d->children.empty()) return 0;
  const auto& kids = d->children;
  size_t n = kids.size();
  size_t start = n - 1;
  for (size_t i = 0; i < n; ++i)
    if (kids[i] == control) start = i;
  for (size_t step = 1; step <= n; ++step) {
    size_t i = previous ? (start + n - step) % n : (start + step) % n;
    Window* w = FindWindow(kids[i]);
    if (w && (w->style & WS_TABSTOP) && Usable(kids[i])) return kids[i];
  }
  return 0;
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
      if (old && old != now) SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
      if (now) SendMessage(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
      return TRUE;
    }
    case DM_GETDEFID:
      return ds ? MAKELONG(ds->defId, 0x534B) : 0;
    case WM_NEXTDLGCTL: {
      HWND target = lParam ? static_cast<HWND>(wParam)
                           : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
      if (target) FocusControl(dialog, target, !lParam);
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
        HWND f = ds->lastFocus && IsWindow(ds->lastFocus) ? ds->lastFocus : GetNextDlgTabItem(dialog, 0, FALSE);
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
  UINT code = focus ? CodeOf(focus) : 0;
  DialogState* ds = StateOf(dialog);
  switch (msg->message) {
    case WM_KEYDOWN:
      switch (msg->wParam) {
        case VK_TAB:
          if (code & DLGC_WANTTAB) break;
          if (HWND next = GetNextDlgTabItem(dialog, focus, GetKeyState(VK_SHIFT) < 0))
            FocusControl(dialog, next, true);
          return TRUE;
        case VK_RETURN:
          if (code & DLGC_WANTALLKEYS) break;
          if (focus && (code & DLGC_DEFPUSHBUTTON || code & DLGC_UNDEFPUSHBUTTON))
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
      if (!(code & DLGC_WANTCHARS) && msg->wParam > ' ' && DoMnemonic(dialog, static_cast<BYTE>(msg->wParam)))
        return TRUE;
      break;
    case WM_SYSCHAR:
      if (DoMnemonic(dialog, static_cast<BYTE>(msg->wParam))) return TRUE;
      break;
    default:
      break;
  }
  TranslateMessage(msg);
  DispatchMessage(msg);
  return TRUE;
}
