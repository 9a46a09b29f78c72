// A rectangle of pixels, right and bottom exclusive.
#pragma once

namespace w16 {

struct DirtyRect {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
  bool empty() const { return right <= left || bottom <= top; }
  bool operator==(const DirtyRect&) const = default;
};

// Empty overlaps are all the same empty rectangle, so that they compare equal.
inline DirtyRect Intersect(const DirtyRect& a, const DirtyRect& b) {
  DirtyRect r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
              a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
  return r.empty() ? DirtyRect{} : r;
}

// The smallest rectangle holding both; an empty one adds nothing.
inline DirtyRect Union(const DirtyRect& a, const DirtyRect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return DirtyRect{a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
                   a.right > b.right ? a.right : b.right,
                   a.bottom > b.bottom ? a.bottom : b.bottom};
}

inline DirtyRect Shifted(const DirtyRect& r, int dx, int dy) {
  return DirtyRect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

}  // namespace w16
