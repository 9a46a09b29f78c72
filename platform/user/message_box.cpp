// Message boxes: a small dialog made on the fly with the text, an optional
// icon and an OK button, sized from the text as the font draws it, centred
// over its owner and run in the shared modal loop with its own hook code.
#include <algorithm>
#include <string>
#include <vector>

#include "gdi/font.h"
#include "user/dialog.h"
#include "user/messages.h"

using namespace w16;
using namespace w16::user;

namespace {

constexpr const char* kFontName = "MS Sans Serif";
constexpr WORD kFontPoints = 8;
// Both statics have the id -1 of static texts; the icon comes first, so
// GetDlgItem(box, -1) finds the icon when there is one and the text when not.
constexpr WORD kStaticId = 0xFFFF;

// IDCANCEL ends the box with IDOK too, so the caller gets the same answer whether the user presses
// OK or cancels. Other messages return FALSE, which leaves them to the dialog's default handling.
BOOL MessageBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
    EndDialog(dialog, IDOK);
    return TRUE;
  }
  return FALSE;
}

struct Layout {
  RECT icon{}, text{}, button{};
  int width = 0, height = 0;  // the client area
};

// Where everything goes, in pixels of the client area.
Layout Arrange(const std::string& text, bool icon) {
  // The layout follows the font: a dialog unit is a quarter of baseX across and an eighth of baseY
  // down. With a base of 6 by 13, the 40 by 14 unit button becomes 60 by 22 pixels, the division
  // rounding down.
  int baseX, baseY;
  DialogBaseUnits(kFontName, kFontPoints, &baseX, &baseY);
  int margin = baseX * 2, gap = baseY / 2;
  int iconSize = icon ? GetSystemMetrics(SM_CXICON) : 0;
  int buttonW = 40 * baseX / 4, buttonH = 14 * baseY / 8;
  Screen& screen = TheScreen();
  // Lines may fill five eighths of the screen less the margins and icon: on a 640 pixel screen
  // with baseX 6 and an icon, 400 - 24 - 44 = 332. The floor of 8 * baseX keeps the width positive
  // on a very narrow screen.
  int maxText =
      std::max(8 * baseX, screen.width() * 5 / 8 - 2 * margin - (icon ? iconSize + margin : 0));

  HDC hdc = GetDC(0);
  // The text must be measured in the font the dialog will use, or it would wrap differently in the
  // control. DT_CALCRECT only measures, and DT_NOPREFIX matches the control's SS_NOPREFIX, so an
  // ampersand counts as a character.
  SelectObject(hdc, gdi::DialogFont(kFontName, kFontPoints));
  RECT measured{0, 0, static_cast<int16_t>(maxText), 0};
  DrawText(hdc, text.c_str(), -1, &measured, DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
  ReleaseDC(0, hdc);
  int textW = measured.right - measured.left, textH = measured.bottom - measured.top;

  Layout l;
  int x = margin, top = margin;
  // The taller of text and icon sets the row and the other is centred in it: text 13 high beside a
  // 32 pixel icon starts (32 - 13) / 2 = 9 below the top margin.
  int rowH = std::max(textH, iconSize);
  if (icon) {
    l.icon = RECT{static_cast<int16_t>(x), static_cast<int16_t>(top + (rowH - iconSize) / 2),
                  static_cast<int16_t>(x + iconSize),
                  static_cast<int16_t>(top + (rowH - iconSize) / 2 + iconSize)};
    x += iconSize + margin;
  }
  int textTop = top + (rowH - textH) / 2;
  l.text = RECT{static_cast<int16_t>(x), static_cast<int16_t>(textTop),
                static_cast<int16_t>(x + textW), static_cast<int16_t>(textTop + textH)};
  // A short text must not make the box narrower than its button with a margin on both sides.
  l.width = std::max(x + textW + margin, buttonW + 2 * margin);
  int buttonTop = top + rowH + gap + baseY / 2;
  l.button = RECT{static_cast<int16_t>((l.width - buttonW) / 2), static_cast<int16_t>(buttonTop),
                  static_cast<int16_t>((l.width - buttonW) / 2 + buttonW),
                  static_cast<int16_t>(buttonTop + buttonH)};
  l.height = buttonTop + buttonH + gap + 2;
  return l;
}

void Place(HWND control, const RECT& r) {
  MoveWindow(control, r.left, r.top, static_cast<int16_t>(r.right - r.left),
             static_cast<int16_t>(r.bottom - r.top), FALSE);
}

}  // namespace

int16_t MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  if (RunStopped()) return 0;
  std::string body = text ? text : "";
  UINT iconKind = type & 0xF0;
  bool icon = iconKind == MB_ICONHAND || iconKind == MB_ICONEXCLAMATION;
  Layout l = Arrange(body, icon);

  std::vector<W16DLGITEM> items;
  if (icon) items.push_back({kStaticId, "STATIC", "", 0, 0, 0, 0, WS_CHILD | WS_VISIBLE | SS_ICON});
  items.push_back({kStaticId, "STATIC", body.c_str(), 0, 0, 0, 0,
                   WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX});
  items.push_back({static_cast<WORD>(IDOK), "BUTTON", "OK", 0, 0, 0, 0,
                   WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON});
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  W16DLGTEMPLATE t{0,         style,       0,    0, 0, 0, caption ? caption : "Error",
                   kFontName, kFontPoints, items};
  HWND ownerTop = owner ? TopLevelOf(owner) : 0;
  HWND box = CreateDialogFromTemplate(0, t, ownerTop, MessageBoxProc, 0);
  if (!box) return 0;

  NonClientMetrics m = MetricsFor(style, 0);
  int width = l.width + 2 * m.border, height = l.height + 2 * m.border + m.caption;
  // Centred over the window it belongs to, where the user looks (on a
  // desktop, wherever that window was moved to), else over the screen; on
  // the screen in any case.
  Screen& screen = TheScreen();
  RECT over{0, 0, static_cast<int16_t>(screen.width()), static_cast<int16_t>(screen.height())};
  if (Window* o = FindWindow(ownerTop)) over = o->rect;
  int x = (over.left + over.right - width) / 2, y = (over.top + over.bottom - height) / 2;
  x = std::max(0, std::min(x, screen.width() - width));
  y = std::max(0, std::min(y, screen.height() - height));
  MoveWindow(box, static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(width),
             static_cast<int16_t>(height), FALSE);
  Window* w = FindWindow(box);
  if (!w || w->children.size() < 2) return 0;
  HWND first = w->children[0], second = w->children[1];
  if (icon) {
    Place(first, l.icon);
    SendMessage(first, STM_SETICON,
                LoadIcon(0, iconKind == MB_ICONHAND ? IDI_HAND : IDI_EXCLAMATION), 0);
  }
  Place(icon ? second : first, l.text);
  Place(GetDlgItem(box, IDOK), l.button);
  ShowWindow(box, SW_SHOW);
  return RunModalLoop(box, ownerTop, MSGF_MESSAGEBOX);
}
