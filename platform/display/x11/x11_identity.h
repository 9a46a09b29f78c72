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

// _MOTIF_WM_HINTS, which window managers read for the functions and the
// parts of the frame a window wants. Every window of ours has one size, so
// none is resized or maximised.
constexpr unsigned long kMotifMove = 1ul << 2, kMotifMinimize = 1ul << 3, kMotifClose = 1ul << 5;
constexpr unsigned long kMotifBorder = 1ul << 1, kMotifTitle = 1ul << 3, kMotifMenu = 1ul << 4,
                        kMotifMinimizeButton = 1ul << 5;
void SetMotifHints(Display* display, Window window, unsigned long functions,
                   unsigned long decorations);

}  // namespace w16::x11
