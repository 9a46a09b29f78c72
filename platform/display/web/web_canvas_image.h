// The image a page's canvas shows: the emulated screen as RGBA bytes, the
// form canvas image data takes. Depth 8 goes through a table of the system
// palette, rebuilt only when the palette moved; a palette change recolours
// only the regions of the screen that may hold a slot whose colour moved
// (the screen's tiles keep that record), all of it when a static colour
// moved.
//
// The image is made only when the page can show it (a virtual-clock run
// presents far more often than the page gets a turn): Note gathers what each
// frame changed, Update makes the image from the screen as it is then.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/screen.h"

namespace w16::web {

class CanvasImage {
 public:
  // Adds what the screen's change record holds to what the image has not
  // taken up yet; the caller then clears the record.
  void Note(const Screen& screen);
  // Brings the image up to date with the screen; returns the part that
  // changed since the last Update (empty: nothing to show).
  DirtyRect Update(const Screen& screen);

  const uint8_t* rgba() const { return rgba_.data(); }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  void Convert(const Surface& surface, const DirtyRect& r);
  // Converts the regions that may show a moved slot; returns their bounds.
  DirtyRect ConvertRegionsShowing(const Screen& screen, const SlotSet& moved);

  std::vector<uint8_t> rgba_;
  DirtyRect pending_;  // changed since the last Update
  int width_ = 0, height_ = 0, depth_ = 0;
  std::array<uint32_t, 256> lut_{};  // slot -> RGBA as bytes in memory order
  uint64_t lutVersion_ = 0;
  bool lutValid_ = false;
};

}  // namespace w16::web
