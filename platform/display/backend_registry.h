// The backends this build has, by the name W16_DISPLAY gives them, in the
// order the default is chosen from: the first entry whose display is
// available. Startup asks an entry what it can do (its capabilities), never
// its name.
//
// Each backend folder defines one entry function, NAMEBackendEntry() (the
// folder's name with its first letter capitalised), and lists itself with
// w16_backend() in display/CMakeLists.txt; the build writes the table of
// entries from that list. A table that names each entry, rather than
// registrar objects that add themselves when constructed, is what survives
// static linking: the linker pulls an object file out of a static library
// only when something refers to it, and nothing would refer to a registrar.
//
// Opening a backend takes two steps, so that the desktop can be read before
// a window covers it: Prepare works out the screen's size and what else the
// display needs, then Open makes the backend. Startup asks for the screen's
// picture between the two (or, for a hosted saver, after Open).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/backend.h"
#include "display/monitor_area.h"

namespace w16 {

// What the program asks of its display, from the W16_* settings and the
// arguments a screen saver host passes.
struct DisplayRequest {
  std::string title;              // the program's description, code page 1252
  std::string program;            // the program's module name in lower case ("sludger")
  int width = 640, height = 480;  // the screen asked for (W16_SCREEN or the default)
  int depth = 8;                  // 8 or 24
  bool sizeGiven = false;         // W16_SCREEN set the size: a window of it, not the desktop's
  bool saver = true;              // the saver runs (false: the configure dialog)
  bool fps = false;               // a frames-per-second readout (-fps)
  bool holdInput = true;          // false: another copy runs and holds the input
  bool ownedByActive = false;     // the dialog belongs to the desktop's active window (/c)
  bool virtualClock = false;      // a run limit is set (a page then runs on a virtual clock)
  std::optional<unsigned long> hostWindow;  // hosted: draw into this window (0: the root)
  std::optional<MonitorArea> monitor;       // this copy of the saver covers only this monitor
};

// A backend between Prepare and Open.
class PreparedDisplay {
 public:
  virtual ~PreparedDisplay() = default;
  // The emulated screen's size: set by Prepare, final once Open succeeded.
  int width = 0, height = 0;
  // Optional: what the display shows now (the desktop, a monitor, or hosted
  // the host's window), resampled to width x height RGB bytes. Asked before
  // Open, or after it when the size is known only then (hosted). Default:
  // false, no picture (the savers then start from their built-in one).
  virtual bool GrabScreen(std::vector<uint8_t>* /*rgb*/) { return false; }
  // Makes the backend; null with a message when the display will not do.
  virtual std::unique_ptr<DisplayBackend> Open(std::string* error) = 0;
  // After a failed Open: the exit status the failure asks for
  // (w16/exit_status.h); 0 for that of a bad setting.
  int failStatus = 0;
};

// Looks up an environment variable (getenv in the program, a table in tests).
using EnvironmentLookup = std::function<const char*(const char*)>;

// What startup may ask of a backend before opening it.
struct BackendCapabilities {
  bool shown = false;          // a person sees the run and can end it (not a headless run)
  bool grabsDesktop = false;   // GrabScreen reads the desktop the saver starts from
  bool hostsInWindow = false;  // draws into a window a screen saver host gives
};

struct BackendEntry {
  const char* name;  // as W16_DISPLAY gives it
  // Whether this process has the backend's display (DISPLAY set, ...): the
  // default backend is the first available entry.
  bool (*available)(const EnvironmentLookup& environment);
  // Works out the screen for the request; null with a message when the
  // display cannot give it.
  std::unique_ptr<PreparedDisplay> (*prepare)(const DisplayRequest& request, std::string* error);
  // Optional: the desktop's monitors, primary first, for a full-screen saver
  // that runs one copy on each; false with a message when there is no
  // display. Null: one screen, one copy.
  bool (*monitors)(std::vector<MonitorArea>* monitors, std::string* error) = nullptr;
  // Optional: a name for the screen the display shows, the same for every
  // program shown there (an X server's display name), so that copies of one
  // program on it see each other running. Null, or an empty name: the
  // screen is the program's own (headless), and no other copy shares it.
  std::string (*sharedScreen)() = nullptr;
  BackendCapabilities capabilities;
};

// Every backend of this build, the default's candidates in order, headless
// (always available) last. Written by the build.
std::span<const BackendEntry* const> RegisteredBackends();
// The backend of that name; null when this build has none.
const BackendEntry* FindBackend(std::string_view name);
// The first available backend: the one a run uses when W16_DISPLAY is unset.
const BackendEntry& DefaultBackend(const EnvironmentLookup& environment);
// The first backend that can host a saver in a given window, available ones
// first; null when this build has none.
const BackendEntry* HostingBackend(const EnvironmentLookup& environment);
// The registered names, for messages: "headless, x11".
std::string RegisteredBackendNames();

}  // namespace w16
