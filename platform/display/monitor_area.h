// One monitor of a desktop, in the display's own pixels.
#pragma once

namespace w16 {

struct MonitorArea {
  int x = 0, y = 0, width = 0, height = 0;  // display pixels of the root window
  bool primary = false;
  bool operator==(const MonitorArea&) const = default;
};

}  // namespace w16
