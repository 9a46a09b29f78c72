/*
 * Creates brushes, pens and bitmaps, selects objects into device contexts and deletes them. New
 * objects go through AddObject, which notes the highest handle given out, and SelectObject and
 * DeleteObject rely on FindObject to turn a bare handle back into an object and its kind. A bitmap
 * and its context refer to each other, through selectedIn and dc->bitmap, so a selected bitmap can
 * be refused deletion; brushes, pens, fonts and palettes are instead replaced in the live contexts
 * before they go.
 */
#include "gdi/objects.h"

#include <algorithm>

#include "core/screen.h"
#include "gdi/dc.h"

namespace w16::gdi {

namespace {
// Only ever rises, so it still bounds the handles issued through AddObject after some are deleted;
// ResetGdi walks up to it.
HANDLE highestHandle = 0;
constexpr ObjectKind kObjectKinds[] = {ObjectKind::Bitmap, ObjectKind::Brush,   ObjectKind::Pen,
                                       ObjectKind::Font,   ObjectKind::Palette, ObjectKind::DC};

// A deleted brush, pen, font or palette must not stay selected anywhere: the
// contexts that held it fall back to their stock defaults.
void DeselectEverywhere(HGDIOBJ object, ObjectKind kind) {
  for (HDC h : LiveDCs()) {
    DeviceContext* dc = LookupDC(h);
    if (!dc) continue;
    if (kind == ObjectKind::Brush && dc->brush == object) dc->brush = StockObject(WHITE_BRUSH);
    if (kind == ObjectKind::Pen && dc->pen == object) dc->pen = StockObject(BLACK_PEN);
    if (kind == ObjectKind::Font && dc->font == object) dc->font = StockObject(SYSTEM_FONT);
    // Zero stands for the default palette: SelectPalette reports DEFAULT_PALETTE as the previous
    // one then.
    if (kind == ObjectKind::Palette && dc->palette == object) dc->palette = 0;
  }
}
}  // namespace

HANDLE AddObject(ObjectKind kind, std::unique_ptr<GdiObject> object) {
  HANDLE h = Handles().Add(kind, std::move(object));
  highestHandle = std::max(highestHandle, h);
  return h;
}

HANDLE HighestObjectHandle() { return highestHandle; }

GdiObject* FindObject(HGDIOBJ handle, ObjectKind* kind) {
  // The caller does not know the kind, so the table is asked for one kind after another; on a miss
  // *kind stays unset.
  for (ObjectKind k : kObjectKinds) {
    if (Object* o = Handles().Find(handle, k)) {
      if (kind) *kind = k;
      return static_cast<GdiObject*>(o);
    }
  }
  return nullptr;
}

void ForgetRealization(HPALETTE palette);  // palette.cpp

}  // namespace w16::gdi

using namespace w16;
using namespace w16::gdi;

HGDIOBJ GetStockObject(int16_t index) { return StockObject(index); }

HBRUSH CreateSolidBrush(COLORREF color) {
  auto brush = std::make_unique<BrushObject>();
  brush->colour = color;
  return AddObject(ObjectKind::Brush, std::move(brush));
}

HPEN CreatePen(int16_t style, int16_t width, COLORREF color) {
  if (style < PS_SOLID || style > PS_NULL) return 0;
  auto pen = std::make_unique<PenObject>();
  pen->style = style;
  // A width of 0 or less becomes 1.
  pen->width = std::max<int16_t>(width, 1);
  pen->colour = color;
  return AddObject(ObjectKind::Pen, std::move(pen));
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int16_t width, int16_t height) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc) return 0;
  auto bitmap = std::make_unique<BitmapObject>();
  if (!bitmap->surface.Allocate(width, height, TheScreen().depth())) return 0;
  return AddObject(ObjectKind::Bitmap, std::move(bitmap));
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
  DeviceContext* dc = LookupDC(hdc);
  ObjectKind kind;
  GdiObject* o = FindObject(object, &kind);
  if (!dc || !o) return 0;
  HGDIOBJ previous = 0;
  switch (kind) {
    case ObjectKind::Bitmap: {
      auto* bitmap = static_cast<BitmapObject*>(o);
      if (!dc->memory) return 0;
      // Must come before the selectedIn test, which would refuse a bitmap already selected into
      // this very context.
      if (object == dc->bitmap) return object;
      if (!bitmap->stock && bitmap->selectedIn != 0) return 0;
      if (bitmap->surface.depth() != TheScreen().depth()) return 0;
      previous = dc->bitmap;
      if (auto* old = Find<BitmapObject>(previous, ObjectKind::Bitmap)) {
        if (old->selectedIn == hdc) old->selectedIn = 0;
      }
      // A stock bitmap records no owner, so several contexts can hold it at once.
      if (!bitmap->stock) bitmap->selectedIn = hdc;
      dc->bitmap = object;
      AttachBitmap(*dc, bitmap);
      return previous;
    }
    case ObjectKind::Brush:
      previous = dc->brush;
      dc->brush = object;
      return previous;
    case ObjectKind::Pen:
      previous = dc->pen;
      dc->pen = object;
      return previous;
    case ObjectKind::Font:
      previous = dc->font;
      dc->font = object;
      return previous;
    default:
      return 0;  // palettes go through SelectPalette
  }
}

BOOL DeleteObject(HGDIOBJ object) {
  PalettesChanged();
  ObjectKind kind;
  GdiObject* o = FindObject(object, &kind);
  if (!o || kind == ObjectKind::DC) return FALSE;
  // Reports success but keeps the object, which other contexts may be using.
  if (o->stock) return TRUE;
  if (kind == ObjectKind::Bitmap && static_cast<BitmapObject*>(o)->selectedIn != 0) return FALSE;
  if (kind == ObjectKind::Palette) ForgetRealization(object);
  // Changes nothing for a bitmap, which was refused above if still selected.
  DeselectEverywhere(object, kind);
  return Handles().Remove(object) ? TRUE : FALSE;
}
