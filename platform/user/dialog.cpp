/*
 * Builds dialogs from templates, runs them modally and gives programs access to their controls.
 * DialogBoxParam finds the template, has the window and its controls created, and then runs a
 * message loop until EndDialog marks the dialog as ended. The shared state hangs on the dialog's
 * Window: the program's procedure, the base units, the result and the owner to enable again. It
 * goes when the window goes, so code that has let messages run must look it up afresh.
 */
#include "user/dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gdi/font.h"
#include "kernel/module.h"
#include "user/messages.h"

namespace w16::user {

namespace {

// Null for a window that is gone as well as for one that is not a dialog.
DialogState* StateOf(HWND hwnd) {
  Window* w = FindWindow(hwnd);
  return w && w->dialog ? w->dialog.get() : nullptr;
}

// A horizontal dialog unit is a quarter of the average letter width, a vertical one an eighth of
// the line height. With base units 6 and 13, 50 units across make 75 pixels and 14 units down make
// 22, the fraction being dropped.
int16_t ToPixelsX(int v, int baseX) { return static_cast<int16_t>(v * baseX / 4); }
int16_t ToPixelsY(int v, int baseY) { return static_cast<int16_t>(v * baseY / 8); }

HWND FirstTabStop(HWND dialog) {
  Window* d = FindWindow(dialog);
  if (!d) return 0;
  for (HWND c : d->children) {
    Window* w = FindWindow(c);
    if (w && (w->style & WS_TABSTOP) && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED))
      return c;
  }
  return 0;
}

}  // namespace

void DialogBaseUnits(LPCSTR fontName, WORD pointSize, int* baseX, int* baseY) {
  // The average letter width and the line height of the template's font:
  // about 6 by 13 pixels for the 8-point face.
  gdi::Font& font = gdi::FontOfObject(gdi::DialogFont(fontName, pointSize));
  *baseX = std::max(1, font.AverageWidth());
  *baseY = std::max(1, font.height());
}

HWND CreateDialogFromTemplate(HINSTANCE instance, const W16DLGTEMPLATE& t, HWND owner, DLGPROC proc,
                              LPARAM initParam) {
  int baseX, baseY;
  WORD points = t.fontName ? t.pointSize : 0;  // no font named: the system font
  DialogBaseUnits(t.fontName, points, &baseX, &baseY);
  // Created hidden whatever the template says, so that the controls exist and WM_INITDIALOG has
  // run before anything shows.
  DWORD style = t.style & ~WS_VISIBLE;
  NonClientMetrics m = MetricsFor(style, 0);
  // The template's size is that of the client area, so the borders and the caption are added
  // around it.
  int16_t width = static_cast<int16_t>(ToPixelsX(t.cx, baseX) + 2 * m.border);
  int16_t height = static_cast<int16_t>(ToPixelsY(t.cy, baseY) + 2 * m.border + m.caption);
  // The template places the dialog relative to its owner's client area.
  POINT at{ToPixelsX(t.x, baseX), ToPixelsY(t.y, baseY)};
  if (owner) ClientToScreen(owner, &at);
  HWND dialog = CreateWindowEx(0, kDialogClass, t.caption, style, at.x, at.y, width, height, owner,
                               0, instance, nullptr);
  Window* d = FindWindow(dialog);
  if (!d) return 0;
  // Until this state exists DialogWindowProc has no program procedure to call, so messages sent
  // during CreateWindowEx get the default handling.
  d->dialog = std::make_unique<DialogState>();
  d->dialog->proc = proc;
  d->dialog->baseX = baseX;
  d->dialog->baseY = baseY;
  d->dialog->font = gdi::DialogFont(t.fontName, points);
  for (const W16DLGITEM& item : t.items) {
    // The low four bits hold the button's type, so only the full comparison proves a default
    // button. The class is checked because other classes use these bits differently. If several
    // items qualify, the last one gives defId.
    if (item.style & BS_DEFPUSHBUTTON && lstrcmpi(item.className, "BUTTON") == 0 &&
        (item.style & 0x0F) == BS_DEFPUSHBUTTON)
      d->dialog->defId = item.id;
    HWND c = CreateWindowEx(0, item.className, item.text, item.style | WS_CHILD,
                            ToPixelsX(item.x, baseX), ToPixelsY(item.y, baseY),
                            ToPixelsX(item.cx, baseX), ToPixelsY(item.cy, baseY), dialog, item.id,
                            instance, nullptr);
    if (!c) {
      DestroyWindow(dialog);
      return 0;
    }
  }
  HWND first = FirstTabStop(dialog);
  // A nonzero answer asks for the default focus. The tab stop is searched again because the
  // procedure may have hidden or disabled controls, or destroyed the dialog altogether.
  if (SendMessage(dialog, WM_INITDIALOG, first, initParam) && IsWindow(dialog)) {
    if (HWND f = FirstTabStop(dialog)) SetDialogFocus(dialog, f);
  }
  if (!IsWindow(dialog)) return 0;
  if (t.style & WS_VISIBLE) ShowWindow(dialog, SW_SHOW);
  return dialog;
}

int16_t RunModalLoop(HWND dialog, HWND owner, int16_t filterCode) {
  // Remembered so that an owner which was disabled beforehand is still disabled afterwards.
  bool ownerWasEnabled = owner && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, FALSE);
  DialogState* ds = StateOf(dialog);
  if (ds && ownerWasEnabled) ds->disabledOwner = owner;
  MSG msg;
  while (ds && !ds->ended) {
    if (!GetMessage(&msg, 0, 0, 0)) {
      // The run is ending: leave the loop and let the quit reach the program.
      PostQuitMessage(static_cast<int16_t>(msg.wParam));
      break;
    }
    // The one place where dialogs and message boxes ask the hook.
    if (!CallMsgFilter(&msg, filterCode) && !IsDialogMessage(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    // The message may have destroyed the dialog and its state with it; a null here ends the loop,
    // and the result is then 0.
    ds = StateOf(dialog);
  }
  int16_t result = ds && ds->ended ? ds->result : 0;
  // The owner gets its input back before the dialog goes, so the activation
  // returns to it (EndDialog has done so already unless the run stopped).
  if (ownerWasEnabled && !IsWindowEnabled(owner)) EnableWindow(owner, TRUE);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  return result;
}

LRESULT DialogWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogState* ds = StateOf(hwnd);
  if (ds && ds->proc) {
    BOOL handled = ds->proc(hwnd, message, wParam, lParam);
    if (handled) {
      switch (message) {
        case WM_INITDIALOG:
          return handled;
        case WM_NCACTIVATE:
          // A dialog that handles its own deactivation keeps the activation.
          return wParam ? TRUE : FALSE;
        default:
          // Whatever nonzero value the procedure gave, the sender sees 0; only WM_INITDIALOG
          // passes the answer on.
          return 0;
      }
    }
  }
  return DefDlgProc(hwnd, message, wParam, lParam);
}

bool EndedAlready(HWND dialog) {
  Window* w = FindWindow(dialog);
  return w && w->dialog && w->dialog->ended;
}

}  // namespace w16::user

using namespace w16;
using namespace w16::user;

int16_t DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc) {
  return DialogBoxParam(instance, templateName, owner, proc, 0);
}

int16_t DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc,
                       LPARAM initParam) {
  const W16DLGTEMPLATE* t = kernel::FindDialogTemplate(instance, templateName);
  // -1 means that no dialog ran, whereas 0 can be a real result.
  if (!t || RunStopped()) return -1;
  HWND ownerTop = owner ? TopLevelOf(owner) : 0;
  HWND dialog = CreateDialogFromTemplate(instance, *t, ownerTop, proc, initParam);
  if (!dialog) return -1;
  // A modal dialog shows whether or not its template says so, unless it
  // ended already during WM_INITDIALOG (it still returns its result).
  if (!IsWindowVisible(dialog) && !EndedAlready(dialog)) ShowWindow(dialog, SW_SHOW);
  return RunModalLoop(dialog, ownerTop, MSGF_DIALOGBOX);
}

// Only marks and hides the dialog. RunModalLoop sees the mark once the current message returns,
// and destroys the window.
void EndDialog(HWND dialog, int16_t result) {
  DialogState* ds = StateOf(dialog);
  if (!ds) return;
  ds->ended = true;
  ds->result = result;
  // The owner is enabled before the dialog hides, so the activation passes
  // back to it rather than to some other window.
  if (ds->disabledOwner) {
    HWND owner = ds->disabledOwner;
    // Cleared first, so a second EndDialog does not enable the owner again.
    ds->disabledOwner = 0;
    EnableWindow(owner, TRUE);
  }
  ShowWindow(dialog, SW_HIDE);
}

HWND GetDlgItem(HWND dialog, int16_t id) {
  Window* d = FindWindow(dialog);
  if (!d) return 0;
  for (HWND c : d->children) {
    Window* w = FindWindow(c);
    // Compared as unsigned words, so an id of -1 matches a control stored with 65535. The first
    // match wins when ids repeat.
    if (w && w->id == static_cast<WORD>(id)) return c;
  }
  return 0;
}

int16_t GetDlgCtrlID(HWND hwnd) { return static_cast<int16_t>(GetWindowWord(hwnd, GWW_ID)); }

void SetDlgItemText(HWND dialog, int16_t id, LPCSTR text) {
  SetWindowText(GetDlgItem(dialog, id), text);
}

int16_t GetDlgItemText(HWND dialog, int16_t id, LPSTR buffer, int16_t bufferSize) {
  HWND c = GetDlgItem(dialog, id);
  if (!c) {
    // Leaves an empty string for a missing control; GetDlgItemInt relies on this, as its buffer
    // starts uninitialised.
    if (buffer && bufferSize > 0) buffer[0] = '\0';
    return 0;
  }
  return GetWindowText(c, buffer, bufferSize);
}

void SetDlgItemInt(HWND dialog, int16_t id, UINT value, BOOL isSigned) {
  char text[8];
  std::snprintf(text, sizeof text, isSigned ? "%d" : "%u",
                isSigned ? static_cast<int>(static_cast<int16_t>(value)) : static_cast<int>(value));
  SetDlgItemText(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int16_t id, BOOL* translated, BOOL isSigned) {
  char text[64];
  GetDlgItemText(dialog, id, text, sizeof text);
  // Stays FALSE on every early return, which is how a caller tells a failure from a field that
  // really holds 0.
  if (translated) *translated = FALSE;
  const char* p = text;
  while (*p == ' ') ++p;
  bool negative = false;
  if (isSigned && *p == '-') {
    negative = true;
    ++p;
  }
  if (*p < '0' || *p > '9') return 0;
  long value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    // Stopping here keeps a long row of digits from overflowing value.
    if (value > 65535) return 0;
  }
  while (*p == ' ') ++p;
  if (*p) return 0;
  if (negative) value = -value;
  // 40000 passes unsigned but fails signed, while -32768 is still accepted.
  if (isSigned ? (value < -32768 || value > 32767) : value > 65535) return 0;
  if (translated) *translated = TRUE;
  return static_cast<UINT>(value);
}

LONG SendDlgItemMessage(HWND dialog, int16_t id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND c = GetDlgItem(dialog, id);
  return c ? SendMessage(c, message, wParam, lParam) : 0;
}

void CheckDlgButton(HWND dialog, int16_t id, UINT check) {
  SendDlgItemMessage(dialog, id, BM_SETCHECK, check, 0);
}

UINT IsDlgButtonChecked(HWND dialog, int16_t id) {
  return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

// Converts in place, and leaves the rectangle alone when the window is not a dialog.
void MapDialogRect(HWND dialog, RECT* r) {
  DialogState* ds = StateOf(dialog);
  if (!ds || !r) return;
  r->left = ToPixelsX(r->left, ds->baseX);
  r->right = ToPixelsX(r->right, ds->baseX);
  r->top = ToPixelsY(r->top, ds->baseY);
  r->bottom = ToPixelsY(r->bottom, ds->baseY);
}
