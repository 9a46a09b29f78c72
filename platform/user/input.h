// Raw input from the display and the input script, turned into window
// messages one event at a time.
#pragma once

#include "core/input_event.h"
#include "w16/types.h"

namespace w16::user {

// Converts one raw event; false when it produced no message for the queue
// (it may still have changed state, e.g. the cursor position).
bool TranslateInput(const InputEvent& event, MSG* msg);
POINT CursorPosition();

}  // namespace w16::user
