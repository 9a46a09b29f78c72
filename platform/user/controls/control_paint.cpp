// A plain look for the controls until text drawing is available: faces and
// borders only.
#include "user/controls/control_paint.h"

#include "user/window.h"

namespace w16::user {

namespace {
void Face(HWND hwnd, HDC hdc, int16_t brush) {
  RECT r;
  GetClientRect(hwnd, &r);
  FillRect(hdc, &r, static_cast<HBRUSH>(GetStockObject(brush)));
}
}  // namespace

void PaintButton(HWND hwnd, HDC hdc) {
  Window* w = FindWindow(hwnd);
  if (w && (w->style & 0x0F) == BS_GROUPBOX) return;
  Face(hwnd, hdc, LTGRAY_BRUSH);
}

void PaintStatic(HWND, HDC) {}

void PaintEdit(HWND hwnd, HDC hdc) { Face(hwnd, hdc, WHITE_BRUSH); }

}  // namespace w16::user
