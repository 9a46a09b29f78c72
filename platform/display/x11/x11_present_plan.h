// Which parts of the screen a frame converts and which it sends. Tiles
// changed by more than single pixels are converted whole; the pixels logged
// one by one are converted one by one; after a palette change, the tiles
// that may hold a slot whose colour moved are recoloured, which converts
// only their pixels that hold a palette slot. What is sent are runs of the
// tiles touched, merged across short gaps (the image there is already
// right, and a few more pixels cost less than another request) and down
// identical runs of the rows below.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "display/screen_tiles.h"

namespace w16::x11 {

struct PresentPlan {
  std::vector<DirtyRect> convert;   // screen pixels, every one converted
  std::vector<DirtyRect> recolour;  // screen pixels, the ones with a free slot converted
  bool pixels = false;              // convert the record's logged pixels too
  std::vector<DirtyRect> put;       // screen pixels, covering everything converted
  bool empty() const { return put.empty(); }

  // Working memory, kept from frame to frame so that planning allocates
  // nothing once it has grown.
  std::vector<uint64_t> hits, recolourBits, putBits;
  std::vector<size_t> above, current;
};

// A gap of up to this many pixels (its width times the tile height)
// between two runs is sent along rather than split into another request.
constexpr int kPutGapArea = 512;

// Plans the part width x height (what the window shows, at most the
// record's size). changed: the slots whose colour moved, or null.
void PlanPresent(const TileRecord& tiles, const SlotSet* changed, int width, int height,
                 PresentPlan* plan);
// The whole of width x height at once.
void PlanAll(int width, int height, PresentPlan* plan);

}  // namespace w16::x11
