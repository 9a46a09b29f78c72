// What an output shows, read through the wlr screen copy protocol before the
// saver's surface covers it: Dripfall's picture of the desktop. Compositors
// without the protocol (GNOME, weston) cannot be read; the caller says so.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "display/wayland/wayland_client.h"

namespace w16::wayland {

// The output's pixels resampled to width x height RGB bytes; false with a
// message.
bool CopyOutput(Client& client, const Output& output, int width, int height,
                std::vector<uint8_t>* rgb, std::string* error);

}  // namespace w16::wayland
