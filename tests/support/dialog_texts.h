// What a message box or dialog says, read from its controls.
#pragma once

#include <string>

#include "w16/w16.h"

namespace w16::testing {

// Whether one of the window's controls shows exactly `text`.
bool ShowsText(HWND window, const std::string& text);

}  // namespace w16::testing
