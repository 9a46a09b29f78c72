// Stock objects and the reset at the start and end of every session. The
// stock objects are created afresh whenever they are missing, so drawing
// works even before the first session has begun.
#include <array>

#include "core/screen.h"
#include "gdi/dc.h"
#include "gdi/reset.h"

namespace w16::gdi {

void ForgetAllRealizations();  // palette.cpp

namespace {
constexpr int kStockCount = DEFAULT_PALETTE + 1;

struct StockTable {
  std::array<HGDIOBJ, kStockCount> objects{};
  HBITMAP bitmap = 0;
};

StockTable& Stock() {
  static StockTable table;
  return table;
}

template <typename T>
HGDIOBJ AddStock(ObjectKind kind, std::unique_ptr<T> object) {
  object->stock = true;
  return AddObject(kind, std::move(object));
}

HGDIOBJ StockBrush(COLORREF colour, bool hollow) {
  auto brush = std::make_unique<BrushObject>();
  brush->colour = colour;
  brush->hollow = hollow;
  return AddStock(ObjectKind::Brush, std::move(brush));
}

HGDIOBJ StockPen(COLORREF colour, int16_t style) {
  auto pen = std::make_unique<PenObject>();
  pen->colour = colour;
  pen->style = style;
  return AddStock(ObjectKind::Pen, std::move(pen));
}

std::unique_ptr<PaletteObject> MakeDefaultPalette() {
  auto palette = std::make_unique<PaletteObject>();
  palette->entries.assign(kStaticColours.begin(), kStaticColours.end());
  for (int i = 0; i < 20; ++i) palette->slots.push_back(static_cast<uint8_t>(StaticColourSlot(i)));
  return palette;
}

void CreateStockObjects() {
  StockTable& s = Stock();
  s.objects.fill(0);
  s.objects[WHITE_BRUSH] = StockBrush(RGB(255, 255, 255), false);
  s.objects[LTGRAY_BRUSH] = StockBrush(RGB(192, 192, 192), false);
  s.objects[GRAY_BRUSH] = StockBrush(RGB(128, 128, 128), false);
  s.objects[DKGRAY_BRUSH] = StockBrush(RGB(64, 64, 64), false);
  s.objects[BLACK_BRUSH] = StockBrush(RGB(0, 0, 0), false);
  s.objects[NULL_BRUSH] = StockBrush(0, true);
  s.objects[WHITE_PEN] = StockPen(RGB(255, 255, 255), PS_SOLID);
  s.objects[BLACK_PEN] = StockPen(RGB(0, 0, 0), PS_SOLID);
  s.objects[NULL_PEN] = StockPen(0, PS_NULL);
  s.objects[SYSTEM_FONT] = AddStock(ObjectKind::Font, std::make_unique<FontObject>());
  s.objects[DEFAULT_PALETTE] = AddStock(ObjectKind::Palette, MakeDefaultPalette());
  auto bitmap = std::make_unique<BitmapObject>();
  bitmap->surface.Allocate(1, 1, TheScreen().depth());
  s.bitmap = AddStock(ObjectKind::Bitmap, std::move(bitmap));
}

bool StockPresent() {
  const StockTable& s = Stock();
  auto* palette = Find<PaletteObject>(s.objects[DEFAULT_PALETTE], ObjectKind::Palette);
  auto* bitmap = Find<BitmapObject>(s.bitmap, ObjectKind::Bitmap);
  return palette && palette->stock && bitmap && bitmap->stock &&
         bitmap->surface.depth() == TheScreen().depth();
}

// Missing after the handle table was cleared; of the wrong depth after the
// screen was reset without a session. Stale stock objects stay until the next
// reset, since a context may still have one selected.
void EnsureStock() {
  if (!StockPresent()) CreateStockObjects();
}
}  // namespace

HGDIOBJ StockObject(int index) {
  if (index < 0 || index >= kStockCount) return 0;
  EnsureStock();
  return Stock().objects[index];
}

HBITMAP StockBitmap() {
  EnsureStock();
  return Stock().bitmap;
}

PaletteObject& DefaultPalette() {
  if (auto* p = Find<PaletteObject>(StockObject(DEFAULT_PALETTE), ObjectKind::Palette)) return *p;
  static std::unique_ptr<PaletteObject> fallback = MakeDefaultPalette();  // table full
  return *fallback;
}

}  // namespace w16::gdi

namespace w16 {

void ResetGdi() {
  gdi::PalettesChanged();
  using namespace gdi;
  // Contexts go first, so that no bitmap is still selected when it goes.
  constexpr ObjectKind kOrder[] = {ObjectKind::DC,  ObjectKind::Bitmap, ObjectKind::Brush,
                                   ObjectKind::Pen, ObjectKind::Font,   ObjectKind::Palette};
  for (ObjectKind kind : kOrder) {
    for (unsigned h = 2; h <= HighestObjectHandle(); h += 2) {
      if (Handles().Find(static_cast<HANDLE>(h), kind)) Handles().Remove(static_cast<HANDLE>(h));
    }
  }
  ForgetAllRealizations();
  CreateStockObjects();
}

}  // namespace w16
