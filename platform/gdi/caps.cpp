/*
 * Answers capability queries from the size and depth of the one screen; the handle only has to
 * name a live context, otherwise the answer is 0.
 */
#include "core/screen.h"
#include "gdi/dc.h"

using namespace w16;

// Every context, memory ones included, is compatible with the one screen.
int16_t GetDeviceCaps(HDC hdc, int16_t index) {
  if (!gdi::LookupDC(hdc)) return 0;
  const Screen& screen = TheScreen();
  bool palette = screen.depth() == 8;
  switch (index) {
    case HORZRES:
      return static_cast<int16_t>(screen.width());
    case VERTRES:
      return static_cast<int16_t>(screen.height());
    case BITSPIXEL:
      return static_cast<int16_t>(screen.depth());
    case PLANES:
      return 1;
    case NUMCOLORS:
      // The same 20 static colours that NearestStaticSlot matches plain colours against; true
      // colour gives -1.
      return palette ? 20 : -1;
    case RASTERCAPS:
      return palette ? RC_PALETTE : 0;
    case SIZEPALETTE:
      return palette ? 256 : 0;
    case NUMRESERVED:
      return palette ? 20 : 0;
    default:
      return 0;
  }
}
