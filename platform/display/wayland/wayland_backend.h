// W16_DISPLAY=wayland: the screen on a Wayland compositor, natively. The
// saver covers its output on the overlay layer (or as a full-screen
// toplevel where there is no layer shell); the configure dialogs and a size
// asked for get a toplevel window of the screen's size. Frames are drawn
// straight into shared-memory buffers (wayland_buffers.h); input comes from
// the seat (wayland_input.h).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/backend.h"
#include "display/monitor_area.h"
#include "display/wayland/wayland_client.h"

namespace w16 {

struct WaylandOptions {
  std::string title;                   // code page 1252
  bool fullScreen = true;              // the saver, covering its output
  int width = 0, height = 0;           // the window's size when not full screen
  std::optional<MonitorArea> monitor;  // one copy of several: this output
  bool takeInput = true;               // false: a secondary copy, relaying the pointer
};

// The backend on an open connection; null with a message. *width and
// *height are the screen's size as the compositor gave it.
std::unique_ptr<DisplayBackend> CreateWaylandBackend(std::unique_ptr<wayland::Client> client,
                                                     const WaylandOptions& options, int* width,
                                                     int* height, std::string* error);

}  // namespace w16
