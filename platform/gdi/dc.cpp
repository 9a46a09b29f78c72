/*
 * Creates, refreshes and releases the records behind device context handles. Both GetDC and
 * CreateCompatibleDC build a record and pass it to AddDC, which selects the stock objects,
 * registers it and lists it as live; the destructor undoes the listing. Window contexts take their
 * origin and clip from the window geometry and recompute them when its version moves on, while
 * memory contexts get theirs once from AttachBitmap.
 */
#include "gdi/dc.h"

#include <algorithm>

#include "gdi/window_geometry.h"

namespace w16::gdi {

namespace {
std::vector<HDC>& LiveList() {
  static std::vector<HDC> live;
  return live;
}

HDC AddDC(std::unique_ptr<DeviceContext> dc) {
  DeviceContext* raw = dc.get();
  dc->brush = StockObject(WHITE_BRUSH);
  dc->pen = StockObject(BLACK_PEN);
  dc->font = StockObject(SYSTEM_FONT);
  // Ownership moves into the table here, so the record is reached through raw afterwards, and only
  // once the handle proves nonzero.
  HDC h = AddObject(ObjectKind::DC, std::move(dc));
  if (h == 0) return 0;
  raw->handle = h;
  LiveList().push_back(h);
  return h;
}
}  // namespace

DeviceContext::~DeviceContext() {
  if (auto* b = Find<BitmapObject>(bitmap, ObjectKind::Bitmap)) {
    // The mark is cleared only if it still names this context, since the bitmap may be marked for
    // another one or for none.
    if (b->selectedIn == handle) b->selectedIn = 0;
  }
  auto& live = LiveList();
  live.erase(std::remove(live.begin(), live.end(), handle), live.end());
}

namespace detail {
uint64_t paletteEpoch = 1;
}

const std::vector<HDC>& LiveDCs() { return LiveList(); }

void AttachBitmap(DeviceContext& dc, BitmapObject* bitmap) {
  dc.surface = &bitmap->surface;
  dc.originX = dc.originY = 0;
  DirtyRect all{0, 0, bitmap->surface.width(), bitmap->surface.height()};
  dc.clip.assign(1, all);
  dc.readable = all;
}

bool RefreshGeometry(DeviceContext& dc) {
  if (dc.memory) return dc.surface && !dc.surface->empty();
  Screen& screen = TheScreen();
  dc.surface = &screen.surface();
  dc.readable = DirtyRect{0, 0, screen.width(), screen.height()};
  uint64_t version = GeometryVersion();
  if (!dc.geometryKnown || dc.geometryVersion != version) {
    dc.geometryKnown = true;
    dc.geometryVersion = version;
    // The clip is emptied before the geometry is asked for, so a window without geometry ends with
    // nothing to draw on, even though the function still returns true.
    dc.clip.clear();
    DcGeometry g;
    if (GetDcGeometry(dc.hwnd, &g)) {
      dc.originX = g.originX;
      dc.originY = g.originY;
      DirtyRect client{g.originX, g.originY, g.originX + g.width, g.originY + g.height};
      // Limits the client area to the screen: an origin of 100 and width of 200 on a
      // 256-pixel-wide screen leaves columns 100 to 255.
      client = Intersect(client, dc.readable);
      for (const DirtyRect& r : g.visible) {
        DirtyRect c = Intersect(r, client);
        if (!c.empty()) dc.clip.push_back(c);
      }
    }
  }
  return !dc.surface->empty();
}

}  // namespace w16::gdi

using namespace w16;
using namespace w16::gdi;

HDC GetDC(HWND hwnd) {
  DcGeometry g;
  if (hwnd != 0 && !GetDcGeometry(hwnd, &g)) return 0;
  auto dc = std::make_unique<DeviceContext>();
  dc->hwnd = hwnd;
  DeviceContext* raw = dc.get();
  HDC h = AddDC(std::move(dc));
  if (h) Refresh(*raw);
  return h;
}

int16_t ReleaseDC(HWND hwnd, HDC hdc) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc || dc->memory || dc->hwnd != hwnd) return 0;
  Handles().Remove(hdc);
  return 1;
}

HDC CreateCompatibleDC(HDC hdc) {
  // The given context is only checked; none of its settings carry over to the new one.
  if (hdc != 0 && !LookupDC(hdc)) return 0;
  HBITMAP stock = StockBitmap();
  auto* bitmap = Find<BitmapObject>(stock, ObjectKind::Bitmap);
  if (!bitmap) return 0;
  auto dc = std::make_unique<DeviceContext>();
  dc->memory = true;
  dc->bitmap = stock;
  AttachBitmap(*dc, bitmap);
  return AddDC(std::move(dc));
}

BOOL DeleteDC(HDC hdc) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc || !dc->memory) return FALSE;  // window contexts go back through ReleaseDC
  return Handles().Remove(hdc) ? TRUE : FALSE;
}

int16_t SetStretchBltMode(HDC hdc, int16_t mode) {
  DeviceContext* dc = LookupDC(hdc);
  // Valid modes start above 0, so a return of 0 can only mean failure.
  if (!dc || mode < BLACKONWHITE || mode > COLORONCOLOR) return 0;
  int16_t previous = dc->stretchMode;
  dc->stretchMode = mode;
  return previous;
}

int16_t GetStretchBltMode(HDC hdc) {
  DeviceContext* dc = LookupDC(hdc);
  return dc ? dc->stretchMode : 0;
}
