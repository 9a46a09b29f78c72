// The records behind GDI handles other than device contexts: bitmaps,
// brushes, pens, fonts and logical palettes, and the stock objects that
// every session starts with.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/surface.h"
#include "kernel/handles.h"
#include "w16/gdi.h"

namespace w16::gdi {

struct GdiObject : Object {
  bool stock = false;  // stock objects live for the whole session
};

struct BitmapObject : GdiObject {
  Surface surface;
  HDC selectedIn = 0;  // a bitmap is selected into one device context at a time
};

struct BrushObject : GdiObject {
  COLORREF colour = 0;
  bool hollow = false;  // NULL_BRUSH: paints nothing
};

struct PenObject : GdiObject {
  COLORREF colour = 0;
  int16_t style = PS_SOLID;
  int16_t width = 1;
};

struct FontObject : GdiObject {
  int16_t stockIndex = SYSTEM_FONT;
};

struct PaletteObject : GdiObject {
  std::vector<PALETTEENTRY> entries;
  // The system slot each entry was realized to; empty until realized.
  std::vector<uint8_t> slots;
  bool realized() const { return !slots.empty(); }
};

// Adds a GDI object to the handle table; 0 when the table is full. Every GDI
// object goes in this way, so that a reset knows how far to look for them.
HANDLE AddObject(ObjectKind kind, std::unique_ptr<GdiObject> object);
HANDLE HighestObjectHandle();
// The GDI object a handle names, with its kind; null when it names none.
GdiObject* FindObject(HGDIOBJ handle, ObjectKind* kind = nullptr);

template <typename T>
T* Find(HGDIOBJ handle, ObjectKind kind) {
  return Handles().Get<T>(handle, kind);
}

// Stock objects by their GetStockObject index, and the 1x1 bitmap that a new
// memory device context starts with.
HGDIOBJ StockObject(int index);
HBITMAP StockBitmap();
PaletteObject& DefaultPalette();

}  // namespace w16::gdi
