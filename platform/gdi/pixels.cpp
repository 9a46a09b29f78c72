// The drawing primitives of dc.h and the operations built straight on them:
// pixels, rectangles and pattern fills.
#include <algorithm>

#include "gdi/dc.h"
#include "gdi/rop.h"

namespace w16::gdi {

namespace {
// Moves a rectangle from the context's coordinates to the surface's by adding the origin: with
// originX 100, a left of 5 becomes 105.
DirtyRect OnSurface(const DeviceContext& dc, int left, int top, int right, int bottom) {
  return DirtyRect{left + dc.originX, top + dc.originY, right + dc.originX, bottom + dc.originY};
}

// Right and bottom are exclusive, so two rectangles that merely share an edge never both claim a
// pixel.
bool Contains(const DirtyRect& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Does no clipping: r must already lie within the surface, with right not less than left, because
// the row length is unsigned. At depth 8 only the low byte of pixel is used.
void FillSurface(Surface& s, const DirtyRect& r, uint32_t pixel) {
  size_t n = static_cast<size_t>(r.right - r.left);
  for (int y = r.top; y < r.bottom; ++y) {
    if (s.depth() == 8) {
      std::memset(s.row8(y) + r.left, static_cast<uint8_t>(pixel), n);
    } else {
      std::fill_n(s.row32(y) + r.left, n, pixel);
    }
  }
}

void InvertSurface(Surface& s, const DirtyRect& r) {
  size_t n = static_cast<size_t>(r.right - r.left);
  for (int y = r.top; y < r.bottom; ++y) {
    if (s.depth() == 8) {
      InvertInPlace<uint8_t>(s.row8(y) + r.left, n, 0xFF);
    } else {
      // The mask spares the unused top byte of each 32-bit pixel.
      InvertInPlace<uint32_t>(s.row32(y) + r.left, n, 0xFFFFFFu);
    }
  }
}
}  // namespace

// Empty or reversed rectangles draw nothing, and the surface is used only once Refresh has
// succeeded. Of the two callbacks, the first writes the pixels and the second tells the screen
// what was filled.
void FillPixels(DeviceContext& dc, int left, int top, int right, int bottom, uint32_t pixel) {
  if (right <= left || bottom <= top || !Refresh(dc)) return;
  Surface& s = *dc.surface;
  ForEachClipped(
      dc, OnSurface(dc, left, top, right, bottom),
      [&](const DirtyRect& r) { FillSurface(s, r, pixel); },
      [pixel](Screen& screen, const DirtyRect& r) { screen.MarkFilled(r, pixel); });
}

// Returns false only for a raster operation it does not handle. A hollow or missing brush, an
// empty rectangle or a failed Refresh still gives true, though nothing is drawn.
bool PatternFill(DeviceContext& dc, int left, int top, int right, int bottom, DWORD rop) {
  if (rop == PATCOPY) {
    auto* brush = Find<BrushObject>(dc.brush, ObjectKind::Brush);
    if (brush && !brush->hollow) {
      FillPixels(dc, left, top, right, bottom, ResolveColour(dc, brush->colour));
    }
    return true;
  }
  uint32_t mask = PixelMask(dc.depth());
  if (rop == BLACKNESS || rop == WHITENESS) {
    FillPixels(dc, left, top, right, bottom, rop == BLACKNESS ? 0 : mask);
    return true;
  }
  if (rop != DSTINVERT) return false;
  if (right <= left || bottom <= top || !Refresh(dc)) return true;
  Surface& s = *dc.surface;
  ForEachClipped(
      dc, OnSurface(dc, left, top, right, bottom), [&](const DirtyRect& r) { InvertSurface(s, r); },
      [](Screen& screen, const DirtyRect& r) { screen.MarkInverted(r); });
  return true;
}

namespace {
// The write of a pixel at surface coordinates, where the context's clip
// lets it.
inline bool PutClipped(DeviceContext& dc, Screen& screen, int sx, int sy, uint32_t pixel) {
  for (const DirtyRect& c : dc.clip) {
    if (!Contains(c, sx, sy)) continue;
    if (!dc.onScreen()) {
      dc.surface->Set(sx, sy, pixel);
      return true;
    }
    // A wide ribbon's fan comes round over its own pixels again and again
    // within a frame: the second time there is nothing to write or record.
    if (screen.HoldsMarked(sx, sy, pixel)) return true;
    dc.surface->Set(sx, sy, pixel);
    screen.MarkPixel(sx, sy, pixel);
    return true;
  }
  return false;
}
}  // namespace

// False means that Refresh failed or that the clip kept the point out.
bool PutPixel(DeviceContext& dc, int x, int y, uint32_t pixel) {
  if (!Refresh(dc)) return false;
  return PutClipped(dc, TheScreen(), x + dc.originX, y + dc.originY, pixel);
}

bool ReadPixel(DeviceContext& dc, int x, int y, uint32_t* pixel) {
  if (!Refresh(dc)) return false;
  int sx = x + dc.originX, sy = y + dc.originY;
  // Reads are bounded by readable, not by the clip; outside it *pixel is left as it was.
  if (!Contains(dc.readable, sx, sy)) return false;
  *pixel = dc.surface->Get(sx, sy);
  return true;
}

}  // namespace w16::gdi

using namespace w16;
using namespace w16::gdi;

COLORREF SetPixel(HDC hdc, int16_t x, int16_t y, COLORREF color) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc) return CLR_INVALID;
  // A saver plots runs of pixels in one colour: resolve each colour once.
  uint64_t epoch = PaletteEpoch();
  // The memo holds only while both colour and epoch match, so a new epoch makes even the same
  // colour resolve again.
  if (dc->memoColour != color || dc->memoEpoch != epoch) {
    dc->memoColour = color;
    dc->memoEpoch = epoch;
    dc->memoPixel = ResolveColour(*dc, color);
    dc->memoShown = ColourOfPixel(*dc, dc->memoPixel);
  }
  if (!Refresh(*dc)) return CLR_INVALID;
  // The screen never moves; fetching it is a call, which costs a plotting
  // saver more than the write itself.
  static Screen& screen = TheScreen();
  // On success the caller gets the colour worked out from the stored pixel, not simply the one
  // asked for.
  return PutClipped(*dc, screen, x + dc->originX, y + dc->originY, dc->memoPixel) ? dc->memoShown
                                                                                  : CLR_INVALID;
}

COLORREF GetPixel(HDC hdc, int16_t x, int16_t y) {
  DeviceContext* dc = LookupDC(hdc);
  uint32_t pixel = 0;
  if (!dc || !ReadPixel(*dc, x, y, &pixel)) return CLR_INVALID;
  return ColourOfPixel(*dc, pixel);
}

// Paints with the brush passed in, not the one selected in the context. A hollow brush paints
// nothing but still returns 1.
int16_t FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  DeviceContext* dc = LookupDC(hdc);
  auto* b = Find<BrushObject>(brush, ObjectKind::Brush);
  if (!dc || !rect || !b) return 0;
  if (!b->hollow) {
    uint32_t pixel = ResolveColour(*dc, b->colour);
    FillPixels(*dc, rect->left, rect->top, rect->right, rect->bottom, pixel);
  }
  return 1;
}

// The corners are worked out in int, so x 30000 with width 10000 ends at 40000 instead of
// wrapping. With x 10 and width -4, columns 6 to 9 are covered.
BOOL PatBlt(HDC hdc, int16_t x, int16_t y, int16_t width, int16_t height, DWORD rop) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc || !IsPatternRop(rop)) return FALSE;
  // A negative extent reaches back from the given corner.
  int left = std::min<int>(x, x + width), right = std::max<int>(x, x + width);
  int top = std::min<int>(y, y + height), bottom = std::max<int>(y, y + height);
  return PatternFill(*dc, left, top, right, bottom, rop) ? TRUE : FALSE;
}
