/*
 * Finds what a window shows of a dirty rectangle by subtracting, in turn, the rectangles listed
 * after its own. WindowStack fills its id and rectangle vectors in step, so the index of a
 * matching id also picks its rectangle.
 */
#include "display/frame/own_parts.h"

namespace w16 {

namespace {

// The parts of r outside cover, at most four: the bands above and below
// it, then what is left beside it.
void Subtract(const DirtyRect& r, const DirtyRect& cover, std::vector<DirtyRect>* out) {
  DirtyRect c = Intersect(r, cover);
  if (c.empty()) {
    out->push_back(r);
    return;
  }
  // The bands take r's full width and the side pieces only c's rows, so none overlap. With r 0 to
  // 10 and c 2 to 5 both ways, the sides span rows 2 to 5.
  if (r.top < c.top) out->push_back(DirtyRect{r.left, r.top, r.right, c.top});
  if (c.bottom < r.bottom) out->push_back(DirtyRect{r.left, c.bottom, r.right, r.bottom});
  if (r.left < c.left) out->push_back(DirtyRect{r.left, c.top, c.left, c.bottom});
  if (c.right < r.right) out->push_back(DirtyRect{c.right, c.top, r.right, c.bottom});
}

}  // namespace

void OwnParts(const std::vector<DirtyRect>& windows, size_t index, const DirtyRect& dirty,
              std::vector<DirtyRect>* out) {
  if (index >= windows.size()) return;
  DirtyRect mine = Intersect(dirty, windows[index]);
  if (mine.empty()) return;
  std::vector<DirtyRect> parts{mine}, next;
  // Stops early once nothing is left to cover.
  for (size_t above = index + 1; above < windows.size() && !parts.empty(); ++above) {
    next.clear();
    for (const DirtyRect& p : parts) Subtract(p, windows[above], &next);
    parts.swap(next);
  }
  out->insert(out->end(), parts.begin(), parts.end());
}

void WindowStack::Set(const std::vector<TopLevelWindow>& bottomFirst) {
  ids_.clear();
  rects_.clear();
  for (const TopLevelWindow& t : bottomFirst) {
    ids_.push_back(t.id);
    rects_.push_back(DirtyRect{t.left, t.top, t.right, t.bottom});
  }
}

void WindowStack::OwnParts(uintptr_t id, const DirtyRect& dirty,
                           std::vector<DirtyRect>* out) const {
  for (size_t i = 0; i < ids_.size(); ++i)
    if (ids_[i] == id) w16::OwnParts(rects_, i, dirty, out);
}

}  // namespace w16
