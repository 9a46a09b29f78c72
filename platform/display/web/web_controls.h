// The active window and its controls as the page takes them: JSON, the
// controls an array of objects, one a control; text as code page 1252
// bytes (each a \u00XX escape above 0x7F, which the page decodes as
// windows-1252).
#pragma once

#include <string>
#include <vector>

#include "core/backend.h"

namespace w16::web {

std::string ControlsJson(const std::vector<ControlState>& controls);
// The active top-level window as {"caption": ..., "framed": 0|1}, or null
// when none is active.
std::string ActiveWindowJson(const std::vector<TopLevelWindow>& windows, uintptr_t active);

}  // namespace w16::web
