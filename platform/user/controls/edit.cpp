// Single-line edit fields: typing, the caret and the selection, the text
// limit, and the notifications the parent hears: EN_SETFOCUS, EN_KILLFOCUS,
// and EN_UPDATE then EN_CHANGE after every change, SetWindowText included.
// The text of a password field is shown only as '*', and every buffer that
// held it is cleared before it is let go.
#include "user/controls/edit.h"

#include <algorithm>

#include "user/controls/controls.h"
#include "user/controls/draw.h"

namespace w16::user {

// The state is made on first use and owned by the window, so the pointer lasts only as long as the
// window does. The cast relies on an edit window's controlData holding nothing but an EditState.
EditState* EditStateOf(HWND hwnd) {
  Window* w = FindWindow(hwnd);
  if (!w) return nullptr;
  if (!w->controlData) w->controlData = std::make_unique<EditState>();
  return static_cast<EditState*>(w->controlData.get());
}

namespace {

constexpr int kMaxLimit = 30000;

void Zero(std::string& s, size_t from) {
  // Volatile keeps the compiler from dropping these writes as dead when the buffer is about to be
  // cut or freed.
  volatile char* p = s.data();
  for (size_t i = from; i < s.size(); ++i) p[i] = 0;
}

// Clears the bytes past the end of the text as well: a string keeps its
// buffer when it gets shorter.
void WipeTail(std::string& s) {
  size_t n = s.size();
  // Growing to the capacity never reallocates and makes the spare bytes part of the string, so
  // they may be written.
  s.resize(s.capacity());
  Zero(s, n);
  s.resize(n);
}

void Wipe(std::string& s) {
  s.resize(s.capacity());
  Zero(s, 0);
  s.clear();
}

// Grows the buffer by moving the text into a new one and clearing the old,
// so that no freed block keeps a copy.
void Reserve(std::string& s, size_t size) {
  // At least doubling the capacity keeps moves rare while text is typed one character at a time.
  // Calling this before an insert matters: a string that grew by itself would free its old block
  // uncleared.
  if (size <= s.capacity()) return;
  std::string bigger;
  bigger.reserve(std::max<size_t>(size, 2 * s.capacity()));
  bigger.assign(s);
  Wipe(s);
  s.swap(bigger);
}

int Length(const Window& w) { return static_cast<int>(w.text.size()); }

void Changed(Window& w, EditState& e) {
  EditScrollToCaret(w, e);
  // The handle is copied because the parent may destroy the window while handling EN_UPDATE; after
  // that notice only the handle is used here.
  HWND hwnd = w.handle;
  InvalidateRect(hwnd, nullptr, TRUE);
  Notify(hwnd, EN_UPDATE);
  if (IsWindow(hwnd)) Notify(hwnd, EN_CHANGE);
}

bool DeleteSelection(Window& w, EditState& e) {
  // The caret may lie on either side of the anchor. False means nothing was selected; on true the
  // caller still has to call Changed.
  int a = std::min(e.anchor, e.caret), b = std::max(e.anchor, e.caret);
  if (a == b) return false;
  w.text.erase(static_cast<size_t>(a), static_cast<size_t>(b - a));
  WipeTail(w.text);
  e.caret = e.anchor = a;
  return true;
}

void Clamp(const Window& w, EditState& e) {
  e.caret = std::clamp(e.caret, 0, Length(w));
  e.anchor = std::clamp(e.anchor, 0, Length(w));
}

void Type(Window& w, EditState& e, char ch) {
  // The selection goes before the limit is checked, so a full field can still be typed over: with
  // limit 5, "hello" with "ell" selected becomes "hxo" on 'x'.
  bool removed = DeleteSelection(w, e);
  bool full = Length(w) >= e.limit;
  if (!full) {
    Reserve(w.text, w.text.size() + 1);
    w.text.insert(w.text.begin() + e.caret, ch);
    // Without horizontal scrolling the field takes no more than it can show.
    if (!(w.style & ES_AUTOHSCROLL) && !EditFits(w)) {
      // The character is inserted first and taken back if it doesn't fit, because EditFits
      // measures the window's own text.
      w.text.erase(static_cast<size_t>(e.caret), 1);
      WipeTail(w.text);
      full = true;
    } else {
      e.anchor = ++e.caret;
    }
  }
  // Removing a selection is a change even if the new character was refused, so one key can bring
  // both EN_CHANGE and EN_MAXTEXT.
  if (removed || !full) Changed(w, e);
  if (full && IsWindow(w.handle)) Notify(w.handle, EN_MAXTEXT);
}

void Backspace(Window& w, EditState& e) {
  if (!DeleteSelection(w, e)) {
    // At the start of the text with nothing selected, the parent hears nothing.
    if (e.caret == 0) return;
    w.text.erase(static_cast<size_t>(e.caret - 1), 1);
    WipeTail(w.text);
    e.anchor = --e.caret;
  }
  Changed(w, e);
}

void Delete(Window& w, EditState& e) {
  if (!DeleteSelection(w, e)) {
    if (e.caret >= Length(w)) return;
    w.text.erase(static_cast<size_t>(e.caret), 1);
    WipeTail(w.text);
  }
  Changed(w, e);
}

bool MoveCaret(Window& w, EditState& e, WPARAM key, bool extend) {
  switch (key) {
    case VK_LEFT:
      --e.caret;
      break;
    case VK_RIGHT:
      ++e.caret;
      break;
    case VK_HOME:
      e.caret = 0;
      break;
    case VK_END:
      e.caret = Length(w);
      break;
    default:
      return false;
  }
  // The arrows step first and are pulled back here, so Left at 0 goes to -1 and returns to 0.
  Clamp(w, e);
  if (!extend) e.anchor = e.caret;
  EditScrollToCaret(w, e);
  InvalidateRect(w.handle, nullptr, TRUE);
  return true;
}

// The signed cast matters during a drag with the mouse captured: left of the field 0xFFFB must
// read as -5, not 65531.
int ClientX(LPARAM lParam) { return static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))); }

}  // namespace

LRESULT EditWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = FindWindow(hwnd);
  EditState* e = EditStateOf(hwnd);
  if (!w || !e) return 0;
  bool shift = GetKeyState(VK_SHIFT) < 0;
  switch (message) {
    case WM_CREATE:
      // Room for 32 characters up front lets a short password be typed without moving its buffer.
      if (IsPassword(*w)) Reserve(w->text, 32);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case EM_LIMITTEXT:
      // Zero, or anything from kMaxLimit up, gives kMaxLimit. Only Type checks the limit, so
      // longer text already in the field stays.
      e->limit = wParam && wParam < kMaxLimit ? wParam : kMaxLimit;
      return 0;
    case EM_SETSEL: {
      int n = Length(*w);
      // Low word is the start, high word the end, and an end of 0xFFFF means the end of the text:
      // 0xFFFF0000 selects all of "hello", 0 to 5.
      int a = LOWORD(static_cast<DWORD>(lParam)), b = HIWORD(static_cast<DWORD>(lParam));
      e->anchor = std::min(a, n);
      e->caret = b == 0xFFFF ? n : std::min(b, n);
      EditScrollToCaret(*w, *e);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case EM_GETSEL:
      return MAKELONG(static_cast<WORD>(std::min(e->anchor, e->caret)),
                      static_cast<WORD>(std::max(e->anchor, e->caret)));
    case WM_SETTEXT:
      // lParam is not read here; the handler works on w->text as it stands. The old positions may
      // lie past the end of the new text, so they are reset before Changed measures anything.
      WipeTail(w->text);
      e->caret = e->anchor = e->scroll = 0;
      Changed(*w, *e);
      return TRUE;
    case WM_CHAR: {
      BYTE ch = static_cast<BYTE>(wParam);
      if (ch == VK_BACK)
        Backspace(*w, *e);
      else if (ch >= ' ')
        Type(*w, *e, static_cast<char>(ch));
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_DELETE)
        Delete(*w, *e);
      else
        MoveCaret(*w, *e, wParam, shift);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      SetFocus(hwnd);
      // SetFocus runs other handlers, which may destroy this window, so it is looked up again.
      if (!(w = FindWindow(hwnd))) return 0;
      e->caret = EditCharAt(*w, *e, ClientX(lParam));
      if (!shift) e->anchor = e->caret;
      SetCapture(hwnd);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_MOUSEMOVE:
      if (GetCapture() == hwnd) {
        // Only the caret follows the mouse; the anchor stays where the press left it, which makes
        // the selection.
        e->caret = EditCharAt(*w, *e, ClientX(lParam));
        EditScrollToCaret(*w, *e);
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    case WM_LBUTTONUP:
      if (GetCapture() == hwnd) ReleaseCapture();
      return 0;
    case WM_SETFOCUS:
      InvalidateRect(hwnd, nullptr, TRUE);
      Notify(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      if (GetCapture() == hwnd) ReleaseCapture();
      InvalidateRect(hwnd, nullptr, TRUE);
      Notify(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_NCDESTROY:
      Wipe(w->text);
      return 0;
    case WM_ERASEBKGND:
      // PaintEdit fills the whole client area, so a separate erase would only add flicker.
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      // BeginPaint can send messages, so both pointers are fetched afresh; EndPaint runs either
      // way.
      if ((w = FindWindow(hwnd)) && (e = EditStateOf(hwnd))) PaintEdit(*w, *e, hdc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace w16::user
