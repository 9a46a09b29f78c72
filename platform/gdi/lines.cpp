// Lines with a one-pixel pen. A line covers its start point but not its end
// point, so that lines joined end to start draw every pixel once.
#include <cstdlib>

#include "gdi/dc.h"

using namespace w16;
using namespace w16::gdi;

DWORD MoveTo(HDC hdc, int16_t x, int16_t y) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc) return 0;
  DWORD previous =
      static_cast<DWORD>(MAKELONG(static_cast<WORD>(dc->penX), static_cast<WORD>(dc->penY)));
  dc->penX = x;
  dc->penY = y;
  return previous;
}

BOOL LineTo(HDC hdc, int16_t x, int16_t y) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc) return FALSE;
  int x0 = dc->penX, y0 = dc->penY;
  dc->penX = x;
  dc->penY = y;
  auto* pen = Find<PenObject>(dc->pen, ObjectKind::Pen);
  if (!pen || pen->style == PS_NULL) return TRUE;
  // FIXME: wider pens and dash styles draw as solid one-pixel lines.
  uint32_t pixel = ResolveColour(*dc, pen->colour);
  int dx = std::abs(x - x0), dy = -std::abs(y - y0);
  int stepX = x0 < x ? 1 : -1, stepY = y0 < y ? 1 : -1;
  int error = dx + dy;
  while (x0 != x || y0 != y) {
    PutPixel(*dc, x0, y0, pixel);
    int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x0 += stepX;
    }
    if (twice <= dx) {
      error += dx;
      y0 += stepY;
    }
  }
  return TRUE;
}
