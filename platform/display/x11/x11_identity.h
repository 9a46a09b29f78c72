// What every window of ours tells the window manager, docks and other
// clients about the program it belongs to: its class (one per program, so
// that rules and task bars can tell the two savers apart), its process and
// the machine it runs on (so that it can be found and ended from there).
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace w16::x11 {

// program: the program's name in lower case ("sludger"); its class is the
// same with a capital ("Sludger").
void SetProgramIdentity(Display* display, Window window, const std::string& program);

}  // namespace w16::x11
