// Check boxes: a white square with a black edge, crossed when checked and
// grey while held down, with the text to its right.
#include "user/controls/button.h"
#include "user/controls/draw.h"

namespace w16::user {

namespace {
constexpr int kBox = 13;
constexpr int kGap = 4;
}  // namespace

void PaintCheckBox(HWND hwnd, HDC hdc, const ButtonLook& look) {
  Window* w = FindWindow(hwnd);
  if (!w) return;
  RECT r;
  GetClientRect(hwnd, &r);
  FillColour(hdc, r, ui::kFace);
  // Centred in height: a client area 20 high puts the box at (20 - 13) / 2 = 3. One lower than the
  // box starts it at 0 instead of above the area.
  int top = std::max(0, (r.bottom - kBox) / 2);
  RECT box{0, static_cast<int16_t>(top), kBox, static_cast<int16_t>(top + kBox)};
  FillColour(hdc, box, look.pushed ? ui::kFace : ui::kWindow);
  FrameColour(hdc, box, look.enabled ? ui::kFrame : ui::kShadow);
  COLORREF mark = look.enabled ? ui::kFrame : ui::kShadow;
  if (look.check == 1) {
    // Two diagonals over the 11 rows inside the edge: row 0 inks columns 1 and 11, row 5 has both
    // in column 6, and row 10 inks 11 and 1.
    for (int i = 0; i < kBox - 2; ++i) {
      HLine(hdc, 1 + i, 2 + i, box.top + 1 + i, mark);
      HLine(hdc, kBox - 2 - i, kBox - 1 - i, box.top + 1 + i, mark);
    }
  } else if (look.check == 2) {
    FillColour(hdc, Inflate(box, -2, -2), ui::kShadow);
  }
  PrepareText(hwnd, hdc);
  RECT text{kBox + kGap, 0, r.right, r.bottom};
  UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
  DrawLabel(hdc, w->text.c_str(), text, format, look.enabled);
  if (look.focused && !w->text.empty()) {
    // The dots surround the measured text, not the whole control, and are cut to the client area
    // so that their edge still shows around long text.
    RECT dots = Inflate(MeasureLabel(hdc, w->text.c_str(), text, format), 1, 0);
    dots.top = std::max<int16_t>(dots.top, 0);
    dots.bottom = std::min(dots.bottom, r.bottom);
    dots.right = std::min(dots.right, r.right);
    DrawFocusDots(hdc, dots);
  }
}

}  // namespace w16::user
