// The plotting chain: a point, its rotated copies about the screen's centre,
// the fan of 2-degree copies that makes a ribbon, and the mirrored or
// quarter-size copies, each ending in single pixels.
#include "savers/lumiweave/lumiweave.h"

namespace {

// Screen arithmetic is 16-bit and wraps like it.
int16_t Wrap16(int32_t value) { return static_cast<int16_t>(value); }

}  // namespace

// Toward zero. Bodies far outside are still plotted once another body has
// escaped, so every real has a defined answer: a value outside the 16-bit
// range (or not a number) becomes -32768, which lies off every screen and
// whose mirrored and quartered copies do too.
int16_t TruncateToInt16(EXTENDED value) {
  if (!(value > -32769 && value < 32768)) return -32768;
  return static_cast<int16_t>(value);
}

// Every double is an extended real, so this gives what the extended form
// would, without the conversion (a software one where there is no
// coprocessor) for each of the thousands of pixels a tick plots.
int16_t TruncateToInt16(double value) {
  if (!(value > -32769 && value < 32768)) return -32768;
  return static_cast<int16_t>(value);
}

void PlotRotations(HDC dc, int16_t x, int16_t y, COLORREF colour) {
  const LUMIWEAVESTATE& s = LumiweaveState;
  PlotRibbonFan(dc, x, y, colour);
  if (!s.rotateCopies) return;
  const double cx = s.screenWidth / 2;
  const double cy = s.screenHeight / 2;
  const double sn = SymmetrySin[s.symmetryOrder];
  const double cs = SymmetryCos[s.symmetryOrder];
  double u = x;
  double v = y;
  for (int16_t turn = 1; turn < s.symmetryOrder; ++turn) {
    const double u2 = cx + cs * (u - cx) + sn * (v - cy);
    const double v2 = cy - sn * (u - cx) + cs * (v - cy);
    PlotRibbonFan(dc, TruncateToInt16(u2), TruncateToInt16(v2), colour);
    u = u2;
    v = v2;
  }
}

void PlotRibbonFan(HDC dc, int16_t x, int16_t y, COLORREF colour) {
  const LUMIWEAVESTATE& s = LumiweaveState;
  PlotReflections(dc, x, y, colour);
  if (s.RibbonWidth == 0 || s.RibbonWidth == 1) return;
  // The count is a 16-bit signed number, so widths above 32768 make no fan.
  // Past 180 points the fan goes round the circle again but not onto its
  // first points (the 2-degree step in doubles drifts a little each turn),
  // so every turn is drawn.
  const auto turns = static_cast<int16_t>(s.RibbonWidth - 1);
  const double cx = s.screenWidth / 2;
  const double cy = s.screenHeight / 2;
  double u = x;
  double v = y;
  for (int16_t turn = 0; turn < turns; ++turn) {
    const double u2 = cx + FanCos * (u - cx) + FanSin * (v - cy);
    const double v2 = cy - FanSin * (u - cx) + FanCos * (v - cy);
    PlotReflections(dc, TruncateToInt16(u2), TruncateToInt16(v2), colour);
    u = u2;
    v = v2;
  }
}

// Mirroring uses W - x and H - y, so the mirror of column 0 is column W,
// just off the screen.
void PlotReflections(HDC dc, int16_t x, int16_t y, COLORREF colour) {
  const int16_t w = LumiweaveState.screenWidth;
  const int16_t h = LumiweaveState.screenHeight;
  SetPixel(dc, x, y, colour);
  if (LumiweaveState.mirrorCopies) {
    SetPixel(dc, Wrap16(w - x), Wrap16(h - y), colour);
    SetPixel(dc, x, Wrap16(h - y), colour);
    SetPixel(dc, Wrap16(w - x), y, colour);
  } else {
    const int16_t hx = x / 2;
    const int16_t hy = y / 2;
    SetPixel(dc, hx, hy, colour);
    SetPixel(dc, Wrap16(w / 2 + hx), hy, colour);
    SetPixel(dc, hx, Wrap16(h / 2 + hy), colour);
    SetPixel(dc, Wrap16(w / 2 + hx), Wrap16(h / 2 + hy), colour);
  }
}
