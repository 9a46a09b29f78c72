// The monitors of the desktop, found as screen saver hosts find them: the
// RandR 1.5 monitors, else the Xinerama heads, else the whole screen as one.
// The full-screen saver runs one copy per monitor, each at its monitor's own
// size and scale.
#pragma once

#include <string>
#include <vector>

#include "display/monitor_area.h"

struct _XDisplay;  // NOLINT(bugprone-reserved-identifier): Xlib's own name for Display

namespace w16 {

// What was found, made fit to use: clipped to the screen, without empty or
// repeated areas, the primary one (else the first) first and marked so.
// Nothing usable gives the whole screen.
std::vector<MonitorArea> ArrangeMonitors(const std::vector<MonitorArea>& found, int screenWidth,
                                         int screenHeight);

// The primary monitor (else the first, else the whole screen) of an open
// display: where the configure dialogs and previews appear, and so what
// their scale follows.
MonitorArea X11PrimaryMonitor(_XDisplay* display);

// The desktop's monitors (X11 only); false with error when there is no
// display.
bool X11Monitors(std::vector<MonitorArea>* monitors, std::string* error);

}  // namespace w16
