// Group boxes: a frame with the caption set into its top edge. The box does
// not paint over the controls it frames: it fills with the dialog's face only
// what no other control covers, since the dialog does not erase under it.
#include "user/controls/button.h"
#include "user/controls/draw.h"

namespace w16::user {

namespace {

void FillUncovered(const Window& w, HDC hdc) {
  std::vector<DirtyRect> area{ToDirty(w.rect)};
  if (Window* parent = FindWindow(w.parent)) {
    for (HWND c : parent->children) {
      Window* s = FindWindow(c);
      if (s && s != &w && (s->style & WS_VISIBLE)) Subtract(area, ToDirty(s->rect));
    }
  }
  for (const DirtyRect& d : area) {
    RECT r{static_cast<int16_t>(d.left - w.client.left), static_cast<int16_t>(d.top - w.client.top),
           static_cast<int16_t>(d.right - w.client.left),
           static_cast<int16_t>(d.bottom - w.client.top)};
    FillColour(hdc, r, ui::kFace);
  }
}

}  // namespace

void PaintGroupBox(HWND hwnd, HDC hdc, const ButtonLook& look) {
  Window* w = FindWindow(hwnd);
  if (!w) return;
  FillUncovered(*w, hdc);
  RECT r;
  GetClientRect(hwnd, &r);
  PrepareText(hwnd, hdc);
  int lineHeight = HIWORD(GetTextExtent(hdc, "X", 1));
  RECT frame = r;
  frame.top = static_cast<int16_t>(lineHeight / 2);
  FrameColour(hdc, frame, ui::kFrame);
  if (w->text.empty()) return;
  int indent = LOWORD(GetTextExtent(hdc, "X", 1));
  RECT text{static_cast<int16_t>(indent), 0, static_cast<int16_t>(r.right - indent),
            static_cast<int16_t>(lineHeight)};
  UINT format = DT_LEFT | DT_SINGLELINE;
  RECT used = MeasureLabel(hdc, w->text.c_str(), text, format);
  used.right = std::min<int16_t>(static_cast<int16_t>(used.right + 2), text.right);
  used.left = static_cast<int16_t>(used.left - 2);
  FillColour(hdc, used, ui::kFace);
  DrawLabel(hdc, w->text.c_str(), text, format, look.enabled);
}

}  // namespace w16::user
