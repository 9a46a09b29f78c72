// An X key event as the platform's input: its virtual key and the character
// it types.
#pragma once

#include <X11/Xlib.h>

#include "core/input_event.h"

namespace w16::x11 {

// False when the event means nothing here: the release half of an
// autorepeat (without detectable autorepeat the server sends a release and
// a press with the same time for each repeat; the press reports it), or a
// key that is neither known nor types anything.
bool KeyInput(Display* display, XKeyEvent& key, bool down, bool detectableRepeat,
              InputEvent* event);

}  // namespace w16::x11
