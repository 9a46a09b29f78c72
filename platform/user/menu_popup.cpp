// The system menu's drop-down: a popup window under the system menu box that
// never takes the activation, run by a small loop of its own. The loop asks
// the message-filter hook with MSGF_MENU, keeps the keyboard and the mouse to
// itself and lets everything else (paints, timers) through.
#include <algorithm>
#include <cctype>
#include <string>

#include "gdi/font.h"
#include "user/controls/draw.h"
#include "user/menu.h"
#include "user/messages.h"
#include "user/nonclient.h"
#include "user/window.h"

namespace w16::user {

namespace {

constexpr const char* kMenuClass = "#32768";
constexpr int kLeftMargin = 12;
constexpr int kRightMargin = 10;
constexpr int kKeyGap = 16;
constexpr int kSeparatorHeight = 8;

// State of one open menu. It lives on the stack of TrackSystemMenu, and a chosen command of 0
// means the menu was dismissed.
struct Tracking {
  HWND owner = 0;
  HWND popup = 0;
  HMENU menu = 0;
  int selected = -1;
  bool done = false;
  UINT chosen = 0;
  std::vector<RECT> rows;  // client coordinates, one per item
};

// Lets the window procedure reach the open menu; null when none is open, which also bars a second
// one.
Tracking* current = nullptr;

HFONT MenuFont() { return gdi::DialogFont(nullptr, 8); }

std::string LabelOf(const MenuItem& it) { return it.text.substr(0, it.text.find('\t')); }
std::string KeyOf(const MenuItem& it) {
  size_t tab = it.text.find('\t');
  return tab == std::string::npos ? std::string() : it.text.substr(tab + 1);
}

int Width(const std::string& s) {
  return gdi::TextWidth(MenuFont(), s.data(), static_cast<int>(s.size()));
}

void PaintMenu(HWND hwnd, HDC hdc) {
  RECT client;
  GetClientRect(hwnd, &client);
  FillColour(hdc, client, ui::kWindow);
  // Before TrackSystemMenu has set current, a paint draws just the background.
  Menu* m = current ? FindMenu(current->menu) : nullptr;
  if (!m) return;
  SelectObject(hdc, MenuFont());
  SetBkMode(hdc, TRANSPARENT);
  for (size_t i = 0; i < m->items.size() && i < current->rows.size(); ++i) {
    const MenuItem& it = m->items[i];
    RECT row = current->rows[i];
    if (it.separator()) {
      HLine(hdc, row.left, row.right, (row.top + row.bottom) / 2, ui::kFrame);
      continue;
    }
    bool selected = static_cast<int>(i) == current->selected;
    if (selected) FillColour(hdc, row, ui::kSelection);
    // Greyed wins over selected, so a disabled item keeps its grey text on the selection bar.
    COLORREF ink = !it.enabled() ? ui::kGreyText : selected ? ui::kSelectionText : ui::kText;
    SetTextColor(hdc, ink);
    RECT label = Inflate(row, 0, 0);
    label.left = static_cast<int16_t>(row.left + kLeftMargin);
    label.right = static_cast<int16_t>(row.right - kRightMargin);
    std::string text = LabelOf(it), key = KeyOf(it);
    DrawText(hdc, text.c_str(), -1, &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (!key.empty())
      DrawText(hdc, key.c_str(), -1, &label, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
}

LRESULT MenuWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEACTIVATE:
      // MouseMessage asks this before it activates a clicked window; the answer keeps the owner
      // active.
      return MA_NOACTIVATE;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      PaintMenu(hwnd, hdc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

void Select(Tracking& t, int item) {
  if (t.selected == item) return;
  t.selected = item;
  InvalidateRect(t.popup, nullptr, FALSE);
}

// Ends the loop with the item's command. Out of range items, such as -1 for no row, and separators
// or greyed items leave the menu open.
void Choose(Tracking& t, int item) {
  Menu* m = FindMenu(t.menu);
  if (!m || item < 0 || item >= static_cast<int>(m->items.size())) return;
  if (!m->items[static_cast<size_t>(item)].enabled()) return;  // a greyed item does nothing
  t.chosen = m->items[static_cast<size_t>(item)].command;
  t.done = true;
}

int ItemAt(const Tracking& t, POINT screen) {
  POINT p = screen;
  ScreenToClient(t.popup, &p);
  for (size_t i = 0; i < t.rows.size(); ++i) {
    const RECT& r = t.rows[i];
    if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom)
      return static_cast<int>(i);
  }
  return -1;
}

bool InPopup(const Tracking& t, POINT screen) {
  RECT r;
  GetWindowRect(t.popup, &r);
  return screen.x >= r.left && screen.x < r.right && screen.y >= r.top && screen.y < r.bottom;
}

// Moves the selection, wrapping at both ends and skipping separators; greyed items can be
// selected.
void Step(Tracking& t, int direction) {
  Menu* m = FindMenu(t.menu);
  if (!m || m->items.empty()) return;
  int n = static_cast<int>(m->items.size());
  int i = t.selected;
  for (int tries = 0; tries < n; ++tries) {
    // With the nine default items, up from 0 gives (0 - 1 + 9) % 9 = 8, and down from 4 meets the
    // separator at 5 and goes on to 6.
    i = i < 0 ? (direction > 0 ? 0 : n - 1) : (i + direction + n) % n;
    if (!m->items[static_cast<size_t>(i)].separator()) break;
  }
  Select(t, i);
}

// Finds the first item whose letter after '&' matches, in either case. A greyed match is selected,
// but Choose leaves the menu open.
void Mnemonic(Tracking& t, BYTE ch) {
  Menu* m = FindMenu(t.menu);
  if (!m) return;
  char letter = static_cast<char>(std::toupper(ch));
  for (size_t i = 0; i < m->items.size(); ++i) {
    std::string label = LabelOf(m->items[i]);
    size_t amp = label.find('&');
    if (amp != std::string::npos && amp + 1 < label.size() &&
        std::toupper(static_cast<unsigned char>(label[amp + 1])) == letter) {
      Select(t, static_cast<int>(i));
      Choose(t, static_cast<int>(i));
      return;
    }
  }
}

void Key(Tracking& t, WPARAM vk) {
  switch (vk) {
    case VK_UP:
      Step(t, -1);
      break;
    case VK_DOWN:
      Step(t, 1);
      break;
    case VK_RETURN:
      Choose(t, t.selected);
      break;
    case VK_ESCAPE:
    case VK_MENU:
      // No command is chosen, so the owner is sent nothing.
      t.done = true;
      break;
    default:
      break;
  }
}

// Uses the screen position in msg.pt, since the capture also brings in clicks made outside the
// popup.
void Mouse(Tracking& t, const MSG& msg) {
  bool inside = InPopup(t, msg.pt);
  int item = ItemAt(t, msg.pt);
  switch (msg.message) {
    case WM_MOUSEMOVE:
      // Leaving the popup keeps the last selection; on its border ItemAt gives -1 and clears it.
      if (inside) Select(t, item);
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (!inside)
        t.done = true;
      else
        Select(t, item);
      break;
    case WM_LBUTTONUP:
      // The release of the click that opened the menu leaves it open.
      if (inside) Choose(t, item);
      break;
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      if (!inside) t.done = true;
      break;
    default:
      break;
  }
}

bool IsMouse(UINT m) { return m >= WM_MOUSEMOVE && m <= WM_MBUTTONDBLCLK; }
// Also covers key releases and dead characters, which the menu loop drops.
bool IsKey(UINT m) { return m >= WM_KEYDOWN && m <= WM_SYSCHAR + 1; }

// Sizes the rows and places the popup below the system menu box.
bool Build(Tracking& t, const Menu& m) {
  if (!FindClass(kMenuClass)) RegisterSystemClass(kMenuClass, MenuWndProc, CS_SAVEBITS, 0);
  int lineHeight = gdi::FontOfObject(MenuFont()).height() + 4;
  int widest = 0;
  for (const MenuItem& it : m.items) {
    if (it.separator()) continue;
    // A label of 40 and a key text of 42 need 40 + 16 + 42 = 98, which makes the row 12 + 98 + 10
    // = 120 wide.
    int width = Width(LabelOf(it)) + (KeyOf(it).empty() ? 0 : kKeyGap + Width(KeyOf(it)));
    widest = std::max(widest, width);
  }
  int width = kLeftMargin + widest + kRightMargin, y = 0;
  for (const MenuItem& it : m.items) {
    int h = it.separator() ? kSeparatorHeight : lineHeight;
    t.rows.push_back(
        RECT{0, static_cast<int16_t>(y), static_cast<int16_t>(width), static_cast<int16_t>(y + h)});
    y += h;
  }
  RECT box = SystemMenuBox(t.owner);
  Screen& screen = TheScreen();
  // One pixel of border on each side.
  int outerW = width + 2, outerH = y + 2;
  // The inner max keeps the upper bound from falling below 0 on a narrow screen, as std::clamp
  // requires.
  int x = std::clamp<int>(box.left, 0, std::max(0, screen.width() - outerW));
  int top = box.bottom + 1;
  // Without room below, the popup goes above the box, or to the top edge of the screen.
  if (top + outerH > screen.height()) top = std::max(0, box.top - outerH);
  t.popup = CreateWindowEx(0, kMenuClass, "", WS_POPUP | WS_BORDER, static_cast<int16_t>(x),
                           static_cast<int16_t>(top), static_cast<int16_t>(outerW),
                           static_cast<int16_t>(outerH), t.owner, 0, 0, nullptr);
  return t.popup != 0;
}

}  // namespace

void TrackSystemMenu(HWND hwnd, bool fromKeyboard) {
  Window* w = FindWindow(hwnd);
  // Hooks and dispatched messages run inside the loop and could ask for a menu again; current
  // stops the nesting.
  if (current || !w || !(w->style & WS_SYSMENU) || RunStopped()) return;
  Tracking t;
  t.owner = hwnd;
  t.menu = GetSystemMenu(hwnd, FALSE);
  Menu* m = FindMenu(t.menu);
  if (!m || m->items.empty() || !Build(t, *m)) return;
  current = &t;
  // Done before the popup is shown, so its first paint already has the selection.
  if (fromKeyboard) Step(t, 1);
  ShowWindow(t.popup, SW_SHOWNA);
  HWND oldCapture = SetCapture(t.popup);
  (void)oldCapture;
  MSG msg;
  // Handlers run from the loop may destroy either window, so both are checked on each round.
  while (!t.done && IsWindow(t.popup) && IsWindow(t.owner)) {
    if (!GetMessage(&msg, 0, 0, 0)) {
      // The quit message was meant for the program's own loop, so it is posted again with its exit
      // code.
      PostQuitMessage(static_cast<int16_t>(msg.wParam));
      break;
    }
    if (CallMsgFilter(&msg, MSGF_MENU)) continue;
    if (IsMouse(msg.message)) {
      Mouse(t, msg);
    } else if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
      Key(t, msg.wParam);
      // Turns the key into the character message that Mnemonic needs.
      TranslateMessage(&msg);
    } else if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
      // Skips the space and control codes such as Enter and Escape, which Key has handled as keys.
      if (msg.wParam > ' ') Mnemonic(t, static_cast<BYTE>(msg.wParam));
    } else if (!IsKey(msg.message)) {
      DispatchMessage(&msg);
    }
  }
  if (GetCapture() == t.popup) ReleaseCapture();
  if (IsWindow(t.popup)) DestroyWindow(t.popup);
  current = nullptr;
  // Sent last, with the popup gone and current cleared, so the handler may open windows or another
  // menu. The owner may have been destroyed meanwhile.
  if (t.chosen && IsWindow(hwnd)) SendMessage(hwnd, WM_SYSCOMMAND, t.chosen, 0);
}

}  // namespace w16::user
