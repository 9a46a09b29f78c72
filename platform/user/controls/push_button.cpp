// Push buttons as w16 draws them: a black border with cut corners
// (two pixels thick on the default button), a white edge above and left and
// a grey one below and right, which a pushed button trades for a thin grey
// edge and text moved down and right.
#include "user/controls/button.h"
#include "user/controls/draw.h"

namespace w16::user {

namespace {

void Border(HDC hdc, const RECT& r, int thickness) {
  for (int i = 0; i < thickness; ++i) {
    HLine(hdc, r.left + 1, r.right - 1, r.top + i, ui::kFrame);
    HLine(hdc, r.left + 1, r.right - 1, r.bottom - 1 - i, ui::kFrame);
    VLine(hdc, r.left + i, r.top + 1, r.bottom - 1, ui::kFrame);
    VLine(hdc, r.right - 1 - i, r.top + 1, r.bottom - 1, ui::kFrame);
  }
}

}  // namespace

void PaintPushButton(HWND hwnd, HDC hdc, const ButtonLook& look) {
  Window* w = FindWindow(hwnd);
  if (!w) return;
  RECT r;
  GetClientRect(hwnd, &r);
  FillColour(hdc, r, ui::kFace);
  int border = look.asDefault ? 2 : 1;
  Border(hdc, r, border);
  RECT in = Inflate(r, -border, -border);
  int shift = 0;
  if (look.pushed) {
    HLine(hdc, in.left, in.right, in.top, ui::kShadow);
    VLine(hdc, in.left, in.top, in.bottom, ui::kShadow);
    shift = 1;
  } else {
    HLine(hdc, in.left, in.right - 1, in.top, ui::kHighlight);
    VLine(hdc, in.left, in.top, in.bottom - 1, ui::kHighlight);
    for (int i = 0; i < 2; ++i) {
      HLine(hdc, in.left + i, in.right, in.bottom - 1 - i, ui::kShadow);
      VLine(hdc, in.right - 1 - i, in.top + i, in.bottom, ui::kShadow);
    }
  }
  PrepareText(hwnd, hdc);
  RECT text = Inflate(in, -2, -2);
  text.left = static_cast<int16_t>(text.left + shift);
  text.right = static_cast<int16_t>(text.right + shift);
  text.top = static_cast<int16_t>(text.top + shift);
  text.bottom = static_cast<int16_t>(text.bottom + shift);
  UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  DrawLabel(hdc, w->text.c_str(), text, format, look.enabled);
  if (look.focused && !w->text.empty()) {
    RECT dots = Inflate(MeasureLabel(hdc, w->text.c_str(), text, format), 2, 1);
    RECT inside = Inflate(in, -1, -1);
    dots.left = std::max(dots.left, inside.left);
    dots.top = std::max(dots.top, inside.top);
    dots.right = std::min(dots.right, inside.right);
    dots.bottom = std::min(dots.bottom, inside.bottom);
    DrawFocusDots(hdc, dots);
  }
}

}  // namespace w16::user
