// Which pixels of the screen belong on a top-level window's own surface,
// when each of the program's top-level windows is shown on a surface of its
// own (the desktop windows). On the one screen a window drawn later covers
// the ones under it, but the compositor or window manager places each
// surface where it likes: a dialog's pixels taken into its owner's surface
// would show there as a ghost of it. So a surface takes only what is its
// window's own and keeps, where a window above covers it, what it showed
// before; a window under a modal dialog is disabled and does not change,
// and the windowing layer repaints whatever a cover leaves, so the surface
// gets those pixels again then.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/backend.h"
#include "core/rect.h"

namespace w16 {

// Appends to *out, as rectangles that do not overlap, the parts of dirty
// (screen pixels) that windows[index] shows as its own: inside its
// rectangle and outside every rectangle after it. windows: the top-level
// windows' rectangles, bottom first, as the z-order lists them.
void OwnParts(const std::vector<DirtyRect>& windows, size_t index, const DirtyRect& dirty,
              std::vector<DirtyRect>* out);

// The program's top-level windows as last reported (TopLevelWindowsChanged),
// for asking which parts of a frame's change are one window's own.
class WindowStack {
 public:
  void Set(const std::vector<TopLevelWindow>& bottomFirst);
  // OwnParts for the window of this id; nothing when it is not listed.
  void OwnParts(uintptr_t id, const DirtyRect& dirty, std::vector<DirtyRect>* out) const;

 private:
  std::vector<uintptr_t> ids_;
  std::vector<DirtyRect> rects_;
};

}  // namespace w16
