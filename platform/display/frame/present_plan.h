// Which parts of the screen a frame converts and which it sends. Tiles
// changed by more than single pixels are converted whole; the pixels logged
// one by one are converted one by one; moves the display repeats itself
// convert nothing until their tiles are sent again. After a palette change,
// the tiles whose listed free-slot pixels were recoloured are sent, and the
// tiles that may hold a free slot otherwise, in regions whose slots moved,
// are recoloured (only their pixels that hold one are converted). What is sent are runs of the
// tiles touched, in bands a few tiles high, merged across short gaps (a few
// more pixels cost less than another request) and down identical runs of
// the bands below. A tile a put covers that the image does not hold right
// (a stale one, or one whose pixels go as points) is converted first, so
// that the put never sends an old picture over a newer one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/screen_tiles.h"

namespace w16::x11 {

struct PresentPlan {
  std::vector<DirtyRect> convert;   // screen pixels, every one converted
  std::vector<DirtyRect> recolour;  // screen pixels, the ones with a free slot converted
  bool loggedPixels = false;        // convert the record's logged pixels
  std::vector<uint8_t> regionHit;   // per region (row by row): its slots moved
  std::vector<DirtyRect> put;       // screen pixels, covering everything converted
  // With ImageState::clipPut: the tiles to send and no others, as runs a
  // row of tiles, rows top to bottom (so banded in y, each band in order of
  // x). The display sends their bounding box once, clipped to them; put
  // still covers them (what the window is drawn on).
  std::vector<DirtyRect> clip;
  // Tiles whose only change is logged pixels, when the display draws those
  // as points instead of sending the tiles (ImageState::drawPoints); laid
  // out as the record's tile rows.
  std::vector<uint64_t> pointTiles;
  bool anyPoints = false;
  int pointTop = 0, pointBottom = 0;  // the rows of pointTiles that may be nonzero
  bool empty() const { return put.empty() && !anyPoints; }

  // Working memory, kept from frame to frame so that planning allocates
  // nothing once it has grown.
  std::vector<uint64_t> hits, wholeBits, recolourBits, putBits, rowPutBits;
  std::vector<size_t> above, current;
};

// The bands of what is sent are whole rows of tiles about kPutBandHeight
// pixels high; a gap of up to kPutGapArea pixels (its width times the
// band's height) between two runs in a band is sent along.
constexpr int kPutBandHeight = 8;
constexpr int kPutGapArea = 512;
// A clipped put's rows of tiles bridge gaps of up to kClipGapPixels: the
// server copies each rectangle of a clip on its own, and a few more pixels
// cost it less than another rectangle.
constexpr int kClipGapPixels = 64;

// What the display's image holds, in tiles of the record (rows of
// wordsPerRow words): stale tiles are shown right but not held right
// (written by moves the display repeated itself) and are converted whole
// before they are sent again; forced tiles are converted and sent whatever
// the record says. The planning clears the ones it converts. movesShown:
// the display has repeated the record's moves; otherwise their tiles are
// converted and sent like any write. recoloured: tiles whose listed pixels
// the display has already recoloured in its image (ConvertListedPixels),
// to be sent. drawPoints: the display draws logged pixels as points, so
// the tiles they alone changed are not sent (a scattered pixel would cost a
// whole band of them). anyForced: whether forced may hold a tile; without
// one (and without a palette change) only the rows the record changed are
// read. clipPut: list the tiles to send exactly in clip as well.
struct ImageState {
  std::vector<uint64_t>* stale = nullptr;
  std::vector<uint64_t>* forced = nullptr;
  bool movesShown = false;
  const std::vector<uint64_t>* recoloured = nullptr;
  bool drawPoints = false;
  bool anyForced = true;
  bool clipPut = false;
};

// Plans the part width x height (what the window shows, at most the
// record's size). changed: the slots whose colour moved, or null.
void PlanPresent(const TileRecord& tiles, const SlotSet* changed, int width, int height,
                 PresentPlan* plan, ImageState image = {});
// The whole of width x height at once.
void PlanAll(int width, int height, PresentPlan* plan);

}  // namespace w16::x11
