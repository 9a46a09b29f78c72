// Which parts of the screen a frame converts and which it sends: the dirty
// tiles, and after a palette change the tiles that may hold a slot whose
// colour moved. Runs of tiles in a row of tiles are converted as one span;
// the spans sent to the server are merged further, across short gaps (the
// image there is already right, and sending a few more pixels is cheaper
// than another request) and down identical spans of the rows below.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "display/screen_tiles.h"

namespace w16::x11 {

struct PresentPlan {
  std::vector<DirtyRect> convert;  // screen pixels, disjoint
  std::vector<DirtyRect> put;      // screen pixels, covering every convert rect
  bool empty() const { return convert.empty(); }

  // Working memory, kept from frame to frame so that planning allocates
  // nothing once it has grown.
  std::vector<uint64_t> hits;
  std::vector<size_t> above, current;
};

// A gap of this many pixels (times the tile height) between two spans is
// sent along rather than split into another request.
constexpr int kPutGapArea = 2048;

// Plans the part width x height (what the window shows, at most the
// record's size). changed: the slots whose colour moved, or null.
void PlanPresent(const TileRecord& tiles, const SlotSet* changed, int width, int height,
                 PresentPlan* plan);
// The whole of width x height at once.
void PlanAll(int width, int height, PresentPlan* plan);

}  // namespace w16::x11
