// The stock icons, drawn from simple shapes so that they stay crisp: a red
// octagon with a white ring and a white cross, and a yellow triangle with a
// black edge and a black exclamation mark.
#include "gdi/icon.h"

#include <algorithm>
#include <cmath>

#include "gdi/dc.h"

namespace w16::gdi {

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kYellow = RGB(255, 255, 0);

template <typename Shade>
IconPicture Paint(Shade shade) {
  IconPicture p;
  for (int y = 0; y < kIconSize; ++y)
    for (int x = 0; x < kIconSize; ++x)
      p.pixels[static_cast<size_t>(y) * kIconSize + x] = shade(x + 0.5, y + 0.5);
  return p;
}

COLORREF StopSign(double x, double y) {
  double dx = std::fabs(x - 16), dy = std::fabs(y - 16);
  // The distance that makes a regular octagon of its circles.
  double d = std::max({dx, dy, (dx + dy) / std::sqrt(2.0)});
  if (d > 15.5) return kIconClear;
  if (d > 14.2) return kBlack;
  if (d > 12.4) return kWhite;
  bool cross = std::fabs(dx - dy) <= 1.6 && std::max(dx, dy) <= 7.6;
  return cross ? kWhite : kRed;
}

COLORREF Exclamation(double x, double y) {
  constexpr double kTop = 1.5, kBottom = 30.0, kHalfBase = 15.0;
  double dx = std::fabs(x - 16);
  double rise = kBottom - kTop, length = std::hypot(kHalfBase, rise);
  // Distance past the slanted side (positive outside), and past the base.
  double side = (dx * rise - (y - kTop) * kHalfBase) / length;
  if (y < kTop || y > kBottom || side > 0) return kIconClear;
  if (side > -1.6 || y > kBottom - 1.4) return kBlack;
  bool bar = y >= 10 && y <= 21 && dx <= (y < 17 ? 2.0 : 1.0);
  bool dot = y >= 23.5 && y <= 26.5 && dx <= 1.5;
  return bar || dot ? kBlack : kYellow;
}

}  // namespace

const IconPicture* StockIconPicture(WORD stockId) {
  static const IconPicture stop = Paint(StopSign);
  static const IconPicture exclamation = Paint(Exclamation);
  switch (stockId) {
    case 32513:
      return &stop;
    case 32515:
      return &exclamation;
    default:
      return nullptr;
  }
}

}  // namespace w16::gdi

using namespace w16;
using namespace w16::gdi;

BOOL DrawIcon(HDC hdc, int16_t x, int16_t y, HICON icon) {
  DeviceContext* dc = LookupDC(hdc);
  Icon* record = FindIcon(icon);
  const IconPicture* picture = record ? StockIconPicture(record->stockId) : nullptr;
  if (!dc || !picture) return FALSE;
  for (int row = 0; row < kIconSize; ++row) {
    const COLORREF* line = picture->pixels.data() + static_cast<size_t>(row) * kIconSize;
    for (int col = 0; col < kIconSize;) {
      COLORREF c = line[col];
      int end = col + 1;
      while (end < kIconSize && line[end] == c) ++end;
      if (c != kIconClear) FillSpan(*dc, x + col, y + row, end - col, ResolveColour(*dc, c));
      col = end;
    }
  }
  return TRUE;
}
