// Pixels a frame sends to the window as points instead of in its tiles
// (x11_points.cpp says when): gathered with their colours, then drawn
// grouped by colour, one foreground change a colour.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <vector>

namespace w16::x11 {

class PointBatch {
 public:
  void Clear() { keys_.clear(); }
  // The screen pixel p (core/screen_tiles.h's packing of x and y) in colour.
  void Add(uint32_t colour, uint32_t p) { keys_.push_back(uint64_t{colour} << 32 | p); }
  // Draws them all, each a square of scale x scale window pixels.
  void Draw(Display* display, Window window, GC gc, int scale);

 private:
  std::vector<uint64_t> keys_, scratch_;  // colour << 32 | position
  std::vector<XPoint> points_;
  std::vector<XSegment> rows_;
};

}  // namespace w16::x11
