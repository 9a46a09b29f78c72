// The frame and caption of top-level windows as w16 draws them. A
// dialog frame is a band in the caption's colour between two black lines;
// the caption holds the system menu box and the centred title, white on dark
// blue while the window is active and black on white when it is not.
#include "user/nonclient.h"

#include <algorithm>

#include "gdi/dc.h"
#include "gdi/window_geometry.h"
#include "user/controls/draw.h"
#include "user/window.h"

namespace w16::user {

namespace {

// A screen context that writes only the window's frame and caption where no
// window above covers them.
HDC FrameDC(const Window& w) {
  HDC hdc = GetDC(0);
  gdi::DeviceContext* dc = gdi::LookupDC(hdc);
  if (!dc) return hdc;
  Screen& screen = TheScreen();
  // The paintable region starts as the window rectangle cut to the screen; taking out the client
  // area leaves only border and caption, so frame drawing can't touch what the program painted.
  std::vector<DirtyRect> region{
      Intersect(ToDirty(w.rect), DirtyRect{0, 0, screen.width(), screen.height()})};
  Subtract(region, ToDirty(w.client));
  const auto& z = ZOrder();
  // ZOrder runs from bottom to top, so only windows met after this one can cover it; those below
  // must not cut the region.
  bool above = false;
  for (HWND h : z) {
    if (h == w.handle) {
      above = true;
      continue;
    }
    Window* o = FindWindow(h);
    if (above && o && (o->style & WS_VISIBLE)) Subtract(region, ToDirty(o->rect));
  }
  region.erase(
      std::remove_if(region.begin(), region.end(), [](const DirtyRect& r) { return r.empty(); }),
      region.end());
  // The region replaces the clip of the whole-screen context, and the current geometry version is
  // stored with it as the one it was computed for.
  dc->clip = region;
  dc->geometryKnown = true;
  dc->geometryVersion = gdi::GeometryVersion();
  return hdc;
}

RECT Shrink(RECT r, int by) { return Inflate(r, -by, -by); }

// The last column of the box is the line that parts it from the title, so the bar is centred in
// the width without it. A box 19 wide and 18 high gets a bar 12 by 4, starting 3 pixels in and 7
// down.
void PaintSystemMenuBox(HDC hdc, const RECT& box) {
  FillColour(hdc, box, ui::kFace);
  VLine(hdc, box.right - 1, box.top, box.bottom, ui::kFrame);
  int width = box.right - box.left - 1;
  int barWidth = width * 2 / 3, barLeft = box.left + (width - barWidth) / 2;
  int barTop = box.top + (box.bottom - box.top) / 2 - 2;
  RECT bar{static_cast<int16_t>(barLeft), static_cast<int16_t>(barTop),
           static_cast<int16_t>(barLeft + barWidth), static_cast<int16_t>(barTop + 4)};
  FillColour(hdc, bar, ui::kHighlight);
  FrameColour(hdc, bar, ui::kFrame);
  // The shadow lies just outside the bar, one pixel right and down.
  HLine(hdc, bar.left + 1, bar.right + 1, bar.bottom, ui::kShadow);
  VLine(hdc, bar.right, bar.top + 1, bar.bottom + 1, ui::kShadow);
}

void PaintCaption(const Window& w, HDC hdc, const NonClientMetrics& m, bool active) {
  RECT bar{static_cast<int16_t>(w.rect.left + m.border),
           static_cast<int16_t>(w.rect.top + m.border),
           static_cast<int16_t>(w.rect.right - m.border), static_cast<int16_t>(w.client.top - 1)};
  HLine(hdc, bar.left, bar.right, bar.bottom, ui::kFrame);
  RECT title = bar;
  if (w.style & WS_SYSMENU) {
    // PaintFrame calls this only when there is a caption, so the box is not empty here; an empty
    // one would start the title at screen column 0.
    RECT box = SystemMenuBox(w.handle);
    PaintSystemMenuBox(hdc, box);
    title.left = box.right;
  }
  FillColour(hdc, title, active ? ui::kActiveCaption : ui::kInactiveCaption);
  SelectObject(hdc, GetStockObject(SYSTEM_FONT));
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, active ? ui::kHighlight : ui::kText);
  RECT text = Inflate(title, -2, 0);
  DrawText(hdc, w.text.c_str(), -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace

RECT SystemMenuBox(HWND hwnd) {
  Window* w = FindWindow(hwnd);
  if (!w || !IsTopLevel(*w) || !(w->style & WS_SYSMENU)) return RECT{};
  NonClientMetrics m = MetricsFor(w->style, w->exStyle);
  if (!m.caption) return RECT{};
  int16_t left = static_cast<int16_t>(w->rect.left + m.border);
  int16_t top = static_cast<int16_t>(w->rect.top + m.border);
  // The row above the client area belongs to the line under the caption. With top at 104 and
  // client.top at 123 the size is 18, and the box is 19 by 18 with its dividing column.
  int16_t size = static_cast<int16_t>(w->client.top - 1 - top);
  return RECT{left, top, static_cast<int16_t>(left + size + 1), static_cast<int16_t>(top + size)};
}

void PaintFrame(HWND hwnd, bool active) {
  Window* w = FindWindow(hwnd);
  if (!w || !IsTopLevel(*w) || !IsReallyVisible(*w)) return;
  NonClientMetrics m = MetricsFor(w->style, w->exStyle);
  if (!m.border && !m.caption) return;
  HDC hdc = FrameDC(*w);
  // A border of 4 gives a black line, a band 2 pixels wide and a black line at inset 3; below 3
  // there is no room for a band.
  if (m.border >= 3) {
    FrameColour(hdc, w->rect, ui::kFrame);
    FrameColour(hdc, Shrink(w->rect, 1), active ? ui::kActiveCaption : ui::kInactiveCaption,
                m.border - 2);
    FrameColour(hdc, Shrink(w->rect, m.border - 1), ui::kFrame);
  } else if (m.border > 0) {
    FrameColour(hdc, w->rect, ui::kFrame, m.border);
  }
  if (m.caption) PaintCaption(*w, hdc, m, active);
  ReleaseDC(0, hdc);
}

void PaintNonClient(HWND hwnd) { PaintFrame(hwnd, GetActiveWindow() == hwnd); }

}  // namespace w16::user
