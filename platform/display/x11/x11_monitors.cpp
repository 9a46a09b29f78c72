/*
 * Asks RandR for the monitors, turns to Xinerama when that yields nothing, and passes either list
 * through ArrangeMonitors. That step works on plain rectangles and needs no display; its result
 * has at least one entry, with the primary in front, which both public queries rely on.
 * X11PrimaryMonitor borrows the caller's connection, while X11Monitors opens and closes its own.
 */
#include "display/x11/x11_monitors.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cstdlib>

namespace w16 {

namespace {

std::vector<MonitorArea> RandrMonitors(Display* display, Window root) {
  std::vector<MonitorArea> found;
  int event = 0, error = 0, major = 0, minor = 0;
  // The sum puts version 1.5 at 105 and 1.4 at 104. XRRGetMonitors is a 1.5 request, so an older
  // server gets the empty list that sends FoundMonitors on to Xinerama.
  if (!XRRQueryExtension(display, &event, &error) || !XRRQueryVersion(display, &major, &minor) ||
      major * 100 + minor < 105) {
    return found;
  }
  int count = 0;
  XRRMonitorInfo* monitors = XRRGetMonitors(display, root, True, &count);
  for (int i = 0; i < count; ++i) {
    const XRRMonitorInfo& m = monitors[i];
    found.push_back(MonitorArea{m.x, m.y, m.width, m.height, m.primary != 0});
  }
  if (monitors) XRRFreeMonitors(monitors);
  return found;
}

std::vector<MonitorArea> XineramaHeads(Display* display) {
  std::vector<MonitorArea> found;
  int event = 0, error = 0;
  if (!XineramaQueryExtension(display, &event, &error) || !XineramaIsActive(display)) return found;
  int count = 0;
  XineramaScreenInfo* heads = XineramaQueryScreens(display, &count);
  // The first head is the one hosts treat as the main one.
  for (int i = 0; i < count; ++i)
    found.push_back(
        MonitorArea{heads[i].x_org, heads[i].y_org, heads[i].width, heads[i].height, i == 0});
  if (heads) XFree(heads);
  return found;
}

}  // namespace

std::vector<MonitorArea> ArrangeMonitors(const std::vector<MonitorArea>& found, int screenWidth,
                                         int screenHeight) {
  std::vector<MonitorArea> out;
  for (MonitorArea m : found) {
    // The far edges are taken before x and y move: x = -100 with width 1100 ends at 1000, so the
    // clipped area is 0 to 1000, not 0 to 1100.
    int right = std::min(m.x + m.width, screenWidth),
        bottom = std::min(m.y + m.height, screenHeight);
    m.x = std::max(m.x, 0);
    m.y = std::max(m.y, 0);
    m.width = right - m.x;
    m.height = bottom - m.y;
    if (m.width <= 0 || m.height <= 0) continue;
    auto same = [&](const MonitorArea& o) {
      return o.x == m.x && o.y == m.y && o.width == m.width && o.height == m.height;
    };
    auto seen = std::find_if(out.begin(), out.end(), same);
    if (seen != out.end()) {
      // Mirrored outputs share one rectangle; the copy that is kept stays primary if either was.
      // Areas that merely overlap both remain.
      seen->primary = seen->primary || m.primary;
      continue;
    }
    out.push_back(m);
  }
  if (out.empty()) return {MonitorArea{0, 0, screenWidth, screenHeight, true}};
  auto primary =
      std::find_if(out.begin(), out.end(), [](const MonitorArea& m) { return m.primary; });
  if (primary == out.end()) primary = out.begin();
  // Only the primary moves and the rest keep their order: A B C with C primary becomes C A B. The
  // loop after it leaves a single mark even if several came in marked.
  std::rotate(out.begin(), primary, primary + 1);
  for (size_t i = 0; i < out.size(); ++i) out[i].primary = i == 0;
  return out;
}

namespace {

std::vector<MonitorArea> FoundMonitors(Display* display) {
  int screen = DefaultScreen(display);
  std::vector<MonitorArea> found = RandrMonitors(display, RootWindow(display, screen));
  if (found.empty()) found = XineramaHeads(display);
  return ArrangeMonitors(found, DisplayWidth(display, screen), DisplayHeight(display, screen));
}

}  // namespace

MonitorArea X11PrimaryMonitor(Display* display) { return FoundMonitors(display).front(); }

bool X11Monitors(std::vector<MonitorArea>* monitors, std::string* error) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    const char* name = std::getenv("DISPLAY");
    *error = std::string("cannot open the X display '") + (name ? name : "") + "'";
    return false;
  }
  *monitors = FoundMonitors(display);
  XCloseDisplay(display);
  return true;
}

}  // namespace w16
