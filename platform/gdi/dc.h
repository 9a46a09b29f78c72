// Device contexts: the record behind an HDC and the few primitives every
// drawing operation goes through. A window context draws on the screen in the
// window's client coordinates and writes only inside the window's visible
// rectangles; a memory context draws on the bitmap selected into it.
// Coordinates given to the primitives are the context's own; each primitive
// clips, writes raw pixel values and marks what it changed on the screen.
#pragma once

#include <cstdint>
#include <vector>

#include "core/screen.h"
#include "gdi/objects.h"
#include "gdi/window_geometry.h"
#include "kernel/handles.h"

namespace w16::gdi {

struct DeviceContext : GdiObject {
  ~DeviceContext() override;

  HDC handle = 0;
  bool memory = false;  // CreateCompatibleDC; otherwise GetDC
  HWND hwnd = 0;        // GetDC only

  HBITMAP bitmap = 0;  // memory contexts only
  HBRUSH brush = 0;
  HPEN pen = 0;
  HFONT font = 0;
  HPALETTE palette = 0;  // 0 or the stock handle: the default palette
  bool paletteBackground = false;

  COLORREF textColour = RGB(0, 0, 0);
  COLORREF bkColour = RGB(255, 255, 255);
  int16_t bkMode = OPAQUE;
  int16_t stretchMode = BLACKONWHITE;
  int penX = 0;  // the current position of MoveTo and LineTo
  int penY = 0;

  // Where the context draws, kept up to date by Refresh: the surface, the
  // context's (0, 0) on it, the rectangles writes may touch and the
  // rectangle reads may see (both in surface coordinates).
  Surface* surface = nullptr;
  int originX = 0;
  int originY = 0;
  std::vector<DirtyRect> clip;
  DirtyRect readable;
  uint64_t geometryVersion = 0;
  bool geometryKnown = false;

  // The last colour SetPixel resolved, while no palette has changed since.
  COLORREF memoColour = 0xFFFFFFFF;
  uint32_t memoPixel = 0;
  COLORREF memoShown = 0;
  uint64_t memoEpoch = 0;

  bool onScreen() const { return !memory; }
  int depth() const { return surface ? surface->depth() : TheScreen().depth(); }
};

inline DeviceContext* LookupDC(HDC hdc) {
  return Handles().Get<DeviceContext>(hdc, ObjectKind::DC);
}

// Moves on whenever a palette is selected, realized, animated or deleted, or
// the system palette changes: colours resolved before then may be stale.
namespace detail {
extern uint64_t paletteEpoch;
}
inline uint64_t PaletteEpoch() { return detail::paletteEpoch + TheScreen().paletteVersion(); }
inline void PalettesChanged() { ++detail::paletteEpoch; }
// Brings a window context's clip up to date when windows have moved since it
// last looked; returns false when the context has no surface to draw on.
bool RefreshGeometry(DeviceContext& dc);
inline bool Refresh(DeviceContext& dc) {
  // The common case, once per drawing call: nothing has moved since.
  if (!dc.memory && dc.geometryKnown && dc.geometryVersion == GeometryVersion())
    return !dc.surface->empty();
  return RefreshGeometry(dc);
}
// Points a memory context at the bitmap now selected into it.
void AttachBitmap(DeviceContext& dc, BitmapObject* bitmap);
// Every live device context, for objects that must be deselected on deletion.
const std::vector<HDC>& LiveDCs();

// The raw pixel value (system slot or 0x00RRGGBB) that a colour gives in this
// context, and the colour a raw pixel value shows.
uint32_t ResolveColour(DeviceContext& dc, COLORREF colour);
COLORREF ColourOfPixel(const DeviceContext& dc, uint32_t pixel);
// The logical palette selected into the context (the default one if none).
PaletteObject& SelectedPalette(DeviceContext& dc);

// Fills the rectangle (right and bottom exclusive) with a raw pixel value,
// clipped through the context. FillSpan is one row of it.
void FillPixels(DeviceContext& dc, int left, int top, int right, int bottom, uint32_t pixel);
inline void FillSpan(DeviceContext& dc, int x, int y, int width, uint32_t pixel) {
  FillPixels(dc, x, y, x + width, y + 1, pixel);
}
// Draws one of the raster operations without a source (PATCOPY with the
// selected brush, BLACKNESS, WHITENESS, DSTINVERT); false for any other.
bool PatternFill(DeviceContext& dc, int left, int top, int right, int bottom, DWORD rop);
// Writes one pixel; false when the clip leaves it out.
bool PutPixel(DeviceContext& dc, int x, int y, uint32_t pixel);
// Reads one pixel; false when it lies outside what the context can read.
bool ReadPixel(DeviceContext& dc, int x, int y, uint32_t* pixel);

// The mask of every bit a pixel of this depth has (0xFF or 0xFFFFFF).
inline uint32_t PixelMask(int depth) { return depth == 8 ? 0xFFu : 0xFFFFFFu; }

// Calls draw(rect) for each part of the surface rectangle that the context may
// write, then, when the context draws on the screen, mark(screen, rect) to
// record the change (by default: anything may be there now).
template <typename Draw, typename Mark>
void ForEachClipped(DeviceContext& dc, const DirtyRect& rect, Draw&& draw, Mark&& mark) {
  for (const DirtyRect& c : dc.clip) {
    DirtyRect r = Intersect(rect, c);
    if (r.empty()) continue;
    draw(r);
    if (dc.onScreen()) mark(TheScreen(), r);
  }
}
template <typename Draw>
void ForEachClipped(DeviceContext& dc, const DirtyRect& rect, Draw&& draw) {
  ForEachClipped(dc, rect, draw, [](Screen& screen, const DirtyRect& r) {
    screen.MarkDirty(r.left, r.top, r.right, r.bottom);
  });
}

}  // namespace w16::gdi
