// The frame and caption of top-level windows, in the old desktop's colours.
#include "user/window.h"

namespace w16::user {

void PaintNonClient(HWND hwnd) {
  Window* w = FindWindow(hwnd);
  if (!w || !IsTopLevel(*w)) return;
  NonClientMetrics m = MetricsFor(w->style, w->exStyle);
  if (!m.border && !m.caption) return;
  HDC hdc = GetDC(0);
  RECT r = w->rect;
  HBRUSH frame = static_cast<HBRUSH>(GetStockObject(m.border > 1 ? LTGRAY_BRUSH : BLACK_BRUSH));
  RECT top{r.left, r.top, r.right, w->client.top};
  RECT bottom{r.left, w->client.bottom, r.right, r.bottom};
  RECT left{r.left, r.top, w->client.left, r.bottom};
  RECT right{w->client.right, r.top, r.right, r.bottom};
  for (const RECT* part : {&top, &bottom, &left, &right}) FillRect(hdc, part, frame);
  if (m.caption) {
    bool active = GetActiveWindow() == hwnd;
    HBRUSH bar = CreateSolidBrush(active ? RGB(0, 0, 128) : RGB(255, 255, 255));
    RECT caption{static_cast<int16_t>(r.left + m.border), static_cast<int16_t>(r.top + m.border),
                 static_cast<int16_t>(r.right - m.border), w->client.top};
    FillRect(hdc, &caption, bar);
    DeleteObject(bar);
  }
  ReleaseDC(0, hdc);
}

}  // namespace w16::user
