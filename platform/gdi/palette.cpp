// Logical palettes and the system palette (depth 8). Realizing a palette in
// the foreground fills the free system slots 10..245 from the bottom,
// overwriting whatever an earlier palette had there: PC_RESERVED entries
// always get slots of their own, so that animating them recolours every
// pixel drawn with them; other entries reuse an identical colour when there
// is one. An earlier palette's mapping is forgotten when its slots go.
#include <algorithm>
#include <array>

#include "core/screen.h"
#include "gdi/colour.h"
#include "gdi/dc.h"

namespace w16::gdi {

namespace {
constexpr int kFirstFree = 10;
constexpr int kLastFree = 245;

// Palettes whose slot mapping is current.
std::vector<HPALETTE>& Realized() {
  static std::vector<HPALETTE> realized;
  return realized;
}

bool SameColour(const PALETTEENTRY& a, const PALETTEENTRY& b) {
  return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
}

bool IsStaticSlot(int slot) { return slot < kFirstFree || slot > kLastFree; }

using SystemPalette = std::array<PALETTEENTRY, 256>;

// The system slot for one entry of a palette realized in the foreground:
// an identical colour another entry may share, else the next free slot
// (*next), else the nearest colour that may be shared.
int SlotFor(const PALETTEENTRY& e, SystemPalette& system, std::array<bool, 256>& matchable,
            int* next) {
  bool own = e.peFlags & (PC_RESERVED | PC_NOCOLLAPSE);
  for (int j = 0; !own && j < 256; ++j) {
    if (matchable[j] && SameColour(system[j], e)) return j;
  }
  if (*next <= kLastFree) {
    int slot = (*next)++;
    system[slot] =
        PALETTEENTRY{e.peRed, e.peGreen, e.peBlue, static_cast<BYTE>(e.peFlags & PC_RESERVED)};
    matchable[slot] = !(e.peFlags & PC_RESERVED);
    return slot;
  }
  int slot = -1, best = INT32_MAX;
  for (int j = 0; j < 256; ++j) {
    int d = ColourDistance(system[j], e.peRed, e.peGreen, e.peBlue);
    if (matchable[j] && d < best) {
      best = d;
      slot = j;
    }
  }
  return slot;
}

UINT CountChangedSlots(const SystemPalette& before, const SystemPalette& after) {
  UINT changed = 0;
  for (int j = 0; j < 256; ++j) {
    const PALETTEENTRY &a = before[j], &b = after[j];
    if (!SameColour(a, b) || a.peFlags != b.peFlags) ++changed;
  }
  return changed;
}

// Realizes in the foreground; returns the number of system slots that changed.
UINT RealizeForeground(HPALETTE handle, PaletteObject& palette) {
  auto& system = TheScreen().systemPalette();
  const SystemPalette before = system;
  std::array<bool, 256> matchable{};
  for (int i = 0; i < 256; ++i) matchable[i] = IsStaticSlot(i);
  int next = kFirstFree;
  palette.slots.assign(palette.entries.size(), 0);
  for (size_t i = 0; i < palette.entries.size(); ++i) {
    const PALETTEENTRY& e = palette.entries[i];
    // An explicit entry names a system slot.
    int slot = (e.peFlags & PC_EXPLICIT) ? e.peRed : SlotFor(e, system, matchable, &next);
    palette.slots[i] = static_cast<uint8_t>(slot);
  }
  UINT changed = CountChangedSlots(before, system);
  if (changed) TheScreen().PaletteChanged();
  // Every other mapping may point at slots that now hold other colours.
  for (HPALETTE other : Realized()) {
    if (other == handle) continue;
    if (auto* p = Find<PaletteObject>(other, ObjectKind::Palette); p && !p->stock) p->slots.clear();
  }
  Realized().assign(1, handle);
  return changed;
}

// A background palette takes no slots: each entry maps to the nearest
// colour the system palette already holds that is not reserved.
void RealizeBackground(HPALETTE handle, PaletteObject& palette) {
  const auto& system = TheScreen().systemPalette();
  palette.slots.assign(palette.entries.size(), 0);
  for (size_t i = 0; i < palette.entries.size(); ++i) {
    const PALETTEENTRY& e = palette.entries[i];
    int best = INT32_MAX;
    for (int j = 0; j < 256; ++j) {
      int d = ColourDistance(system[j], e.peRed, e.peGreen, e.peBlue);
      if (!(system[j].peFlags & PC_RESERVED) && d < best) {
        best = d;
        palette.slots[i] = static_cast<uint8_t>(j);
      }
    }
  }
  if (std::find(Realized().begin(), Realized().end(), handle) == Realized().end()) {
    Realized().push_back(handle);
  }
}
}  // namespace

void ForgetRealization(HPALETTE palette) {
  auto& r = Realized();
  r.erase(std::remove(r.begin(), r.end(), palette), r.end());
}

void ForgetAllRealizations() { Realized().clear(); }

}  // namespace w16::gdi

using namespace w16;
using namespace w16::gdi;

HPALETTE CreatePalette(const LOGPALETTE* description) {
  if (!description || description->palVersion != 0x300 || description->palNumEntries == 0) return 0;
  auto palette = std::make_unique<PaletteObject>();
  const PALETTEENTRY* entries = description->palPalEntry;  // palNumEntries of them follow
  palette->entries.assign(entries, entries + description->palNumEntries);
  return AddObject(ObjectKind::Palette, std::move(palette));
}

HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL forceBackground) {
  PalettesChanged();
  DeviceContext* dc = LookupDC(hdc);
  if (!dc || !Find<PaletteObject>(palette, ObjectKind::Palette)) return 0;
  HPALETTE previous = dc->palette ? dc->palette : StockObject(DEFAULT_PALETTE);
  dc->palette = palette;
  dc->paletteBackground = forceBackground != FALSE;
  return previous;
}

UINT RealizePalette(HDC hdc) {
  PalettesChanged();
  DeviceContext* dc = LookupDC(hdc);
  if (!dc || TheScreen().depth() != 8) return 0;
  auto* palette = Find<PaletteObject>(dc->palette, ObjectKind::Palette);
  if (!palette || palette->stock) return 0;  // the default palette is the static colours
  if (dc->paletteBackground) {
    RealizeBackground(dc->palette, *palette);
    return 0;
  }
  return RealizeForeground(dc->palette, *palette);
}

void AnimatePalette(HPALETTE handle, UINT start, UINT count, const PALETTEENTRY* entries) {
  PalettesChanged();
  auto* palette = Find<PaletteObject>(handle, ObjectKind::Palette);
  if (!palette || palette->stock || !entries) return;
  size_t end = std::min<size_t>(size_t{start} + count, palette->entries.size());
  auto& system = TheScreen().systemPalette();
  bool showing = TheScreen().depth() == 8 && palette->realized();
  bool changed = false;
  for (size_t i = start; i < end; ++i) {
    PALETTEENTRY& e = palette->entries[i];
    if (!(e.peFlags & PC_RESERVED)) continue;
    const PALETTEENTRY& n = entries[i - start];
    e.peRed = n.peRed;
    e.peGreen = n.peGreen;
    e.peBlue = n.peBlue;
    if (!showing) continue;
    PALETTEENTRY& slot = system[palette->slots[i]];
    // Only a slot the palette holds for itself changes; a shared one stays.
    if (IsStaticSlot(palette->slots[i]) || !(slot.peFlags & PC_RESERVED)) continue;
    slot = PALETTEENTRY{n.peRed, n.peGreen, n.peBlue, PC_RESERVED};
    changed = true;
  }
  if (changed) TheScreen().PaletteChanged();
}

UINT GetPaletteEntries(HPALETTE handle, UINT start, UINT count, PALETTEENTRY* entries) {
  auto* palette = Find<PaletteObject>(handle, ObjectKind::Palette);
  if (!palette) return 0;
  if (!entries) return static_cast<UINT>(palette->entries.size());
  size_t end = std::min<size_t>(size_t{start} + count, palette->entries.size());
  if (start >= end) return 0;
  std::copy(palette->entries.begin() + start, palette->entries.begin() + end, entries);
  return static_cast<UINT>(end - start);
}

UINT GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, PALETTEENTRY* entries) {
  if (!LookupDC(hdc) || TheScreen().depth() != 8) return 0;
  const auto& system = TheScreen().systemPalette();
  if (!entries) return static_cast<UINT>(system.size());
  size_t end = std::min<size_t>(size_t{start} + count, system.size());
  if (start >= end) return 0;
  std::copy(system.begin() + start, system.begin() + end, entries);
  return static_cast<UINT>(end - start);
}
