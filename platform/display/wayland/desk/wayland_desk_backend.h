// The Wayland backend for the configure dialogs on a desktop: no surface of
// the emulated screen at all, but one surface for each of the program's
// visible top-level windows (wayland_desk_window.h), each showing that
// window's part of the screen. The compositor places, focuses and closes
// them; input over one comes back in screen pixels, with that window's id.
#pragma once

#include <memory>
#include <string>

#include "core/backend.h"
#include "display/wayland/wayland_client.h"

namespace w16 {

// The backend on an open connection, for a screen of width x height; null
// with a message.
std::unique_ptr<DisplayBackend> CreateWaylandDeskBackend(std::unique_ptr<wayland::Client> client,
                                                         int width, int height, std::string* error);

}  // namespace w16
