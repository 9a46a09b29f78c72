// The full-screen saver on several monitors: one copy of the program per
// monitor, forked before anything else is set up. Each copy is a whole
// saver at its monitor's size and scale (the savers keep program-wide
// records, so one process holds one saver); the copy on the primary monitor
// takes the keyboard and pointer and shows the password prompt, the others
// only draw. The parent waits, and when a copy ends (the primary by the
// saver's own end, another by a fault), ends the others and ends as that
// copy did: with its exit status, or by the signal that ended it.
#pragma once

#include <optional>
#include <vector>

#include "display/monitor_area.h"

namespace w16 {

struct MonitorCopy {
  MonitorArea monitor;                // this copy's; primary marks the primary copy
  std::vector<MonitorArea> monitors;  // all of them, primary first
};

// In each copy, returns which one it is. In the parent, returns nothing once
// every copy has ended, with *status the process exit status to end with.
std::optional<MonitorCopy> RunCopyPerMonitor(const std::vector<MonitorArea>& monitors, int* status);

}  // namespace w16
