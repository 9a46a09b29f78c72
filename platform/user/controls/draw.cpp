/*
 * Draws the controls' shapes and text on top of the gdi layer. Lines and frames all end in
 * FillColour, which draws nothing when the HDC has no context, and rectangles leave out their
 * right and bottom edges. DrawLabel and MeasureLabel use whatever font is selected, so PrepareText
 * has to run before them.
 */
#include "user/controls/draw.h"

#include "gdi/dc.h"
#include "gdi/font.h"
#include "user/window.h"

namespace w16::user {

void FillColour(HDC hdc, const RECT& r, COLORREF colour) {
  gdi::DeviceContext* dc = gdi::LookupDC(hdc);
  if (dc) gdi::FillPixels(*dc, r.left, r.top, r.right, r.bottom, gdi::ResolveColour(*dc, colour));
}

void HLine(HDC hdc, int left, int right, int y, COLORREF colour) {
  FillColour(hdc,
             RECT{static_cast<int16_t>(left), static_cast<int16_t>(y), static_cast<int16_t>(right),
                  static_cast<int16_t>(y + 1)},
             colour);
}

void VLine(HDC hdc, int x, int top, int bottom, COLORREF colour) {
  FillColour(hdc,
             RECT{static_cast<int16_t>(x), static_cast<int16_t>(top), static_cast<int16_t>(x + 1),
                  static_cast<int16_t>(bottom)},
             colour);
}

// Each pass draws one ring further in. Right and bottom are exclusive, hence the -1: a frame with
// right at 13 has its outer edge in column 12.
void FrameColour(HDC hdc, const RECT& r, COLORREF colour, int thickness) {
  for (int i = 0; i < thickness; ++i) {
    HLine(hdc, r.left + i, r.right - i, r.top + i, colour);
    HLine(hdc, r.left + i, r.right - i, r.bottom - 1 - i, colour);
    VLine(hdc, r.left + i, r.top + i, r.bottom - i, colour);
    VLine(hdc, r.right - 1 - i, r.top + i, r.bottom - i, colour);
  }
}

void DrawFocusDots(HDC hdc, const RECT& r) {
  gdi::DeviceContext* dc = gdi::LookupDC(hdc);
  if (!dc || r.right - r.left < 2 || r.bottom - r.top < 2) return;
  uint32_t ink = gdi::ResolveColour(*dc, ui::kText);
  // Round the edge once, inking every other pixel.
  int step = 0;
  auto dot = [&](int x, int y) {
    if (step++ % 2 == 0) gdi::PutPixel(*dc, x, y, ink);
  };
  // Each side skips the corners already visited, so the alternation runs on unbroken: a 4 by 3
  // rectangle visits 4 + 2 + 3 + 1 = 10 pixels and inks 5.
  for (int x = r.left; x < r.right; ++x) dot(x, r.top);
  for (int y = r.top + 1; y < r.bottom; ++y) dot(r.right - 1, y);
  for (int x = r.right - 2; x >= r.left; --x) dot(x, r.bottom - 1);
  for (int y = r.bottom - 2; y > r.top; --y) dot(r.left, y);
}

// Negative amounts shrink the rectangle; nothing stops it from turning inside out when it is too
// small.
RECT Inflate(RECT r, int dx, int dy) {
  return RECT{static_cast<int16_t>(r.left - dx), static_cast<int16_t>(r.top - dy),
              static_cast<int16_t>(r.right + dx), static_cast<int16_t>(r.bottom + dy)};
}

HFONT ControlFont(HWND control) {
  Window* w = FindWindow(control);
  Window* parent = w ? FindWindow(w->parent) : nullptr;
  if (parent && parent->dialog && parent->dialog->font) return parent->dialog->font;
  return gdi::DialogFont(nullptr, 8);
}

void PrepareText(HWND control, HDC hdc) {
  SelectObject(hdc, ControlFont(control));
  SetBkMode(hdc, TRANSPARENT);
}

int DrawLabel(HDC hdc, const char* text, RECT r, UINT format, bool enabled, COLORREF colour) {
  if (enabled) {
    SetTextColor(hdc, colour);
    return DrawText(hdc, text, -1, &r, format);
  }
  // The white copy goes down first, one pixel right and below, so that the grey text covers it
  // where the two overlap.
  RECT below = r;
  below.left = static_cast<int16_t>(below.left + 1);
  below.right = static_cast<int16_t>(below.right + 1);
  below.top = static_cast<int16_t>(below.top + 1);
  below.bottom = static_cast<int16_t>(below.bottom + 1);
  SetTextColor(hdc, ui::kHighlight);
  DrawText(hdc, text, -1, &below, format);
  SetTextColor(hdc, ui::kGreyText);
  return DrawText(hdc, text, -1, &r, format);
}

RECT MeasureLabel(HDC hdc, const char* text, RECT r, UINT format) {
  RECT m = r;
  // DT_CALCRECT sizes m without drawing. The centring flags are taken out and applied by hand
  // below: text 40 wide in a rectangle from 10 to 110 starts at 10 + (100 - 40) / 2 = 40.
  int height = DrawText(hdc, text, -1, &m, (format | DT_CALCRECT) & ~(DT_CENTER | DT_VCENTER));
  int width = m.right - m.left;
  int16_t left = r.left, top = r.top;
  if (format & DT_CENTER) left = static_cast<int16_t>(r.left + (r.right - r.left - width) / 2);
  if ((format & DT_SINGLELINE) && (format & DT_VCENTER))
    top = static_cast<int16_t>(r.top + (r.bottom - r.top - height) / 2);
  return RECT{left, top, static_cast<int16_t>(left + width), static_cast<int16_t>(top + height)};
}

}  // namespace w16::user
