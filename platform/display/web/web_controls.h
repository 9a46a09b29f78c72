// The active window's controls as the page takes them: a JSON array of
// objects, one a control, its text as code page 1252 bytes (each a \u00XX
// escape above 0x7F, which the page decodes as windows-1252).
#pragma once

#include <string>
#include <vector>

#include "core/backend.h"

namespace w16::web {

std::string ControlsJson(const std::vector<ControlState>& controls);

}  // namespace w16::web
