// The seam between the platform and whatever shows its screen. A backend owns
// the clock, delivers input and presents frames; the platform never knows
// which backend runs it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/input_event.h"

namespace w16 {

class Screen;

constexpr uint32_t kForever = UINT32_MAX;

// One of the program's visible top-level windows, for a backend that shows
// each in a window of its own (the configure dialogs on a desktop).
struct TopLevelWindow {
  uintptr_t id = 0;     // the same while the window lives; never 0
  uintptr_t owner = 0;  // the top-level window it belongs to, or 0
  int left = 0, top = 0, right = 0, bottom = 0;  // screen pixels, frame included
  std::string caption;  // code page 1252
  bool framed = false;  // has a caption bar: a dialog, not a menu
  bool enabled = true;  // false while a modal window it owns is open
  bool operator==(const TopLevelWindow&) const = default;
};

class DisplayBackend {
 public:
  virtual ~DisplayBackend() = default;

  // Milliseconds since the program started.
  virtual uint32_t Now() = 0;
  // Returns at deadline (ms of Now) or earlier when input may be waiting. A
  // virtual clock jumps straight to the deadline.
  virtual void WaitUntil(uint32_t deadline) = 0;
  virtual bool PollInput(InputEvent* event) = 0;
  // Shows the screen as it is now; the screen's dirty record says what moved.
  virtual void Present(Screen& screen) = 0;

  virtual bool virtualClock() const { return false; }
  // Optional niceties.
  virtual void SetCursorVisible(bool /*visible*/) {}
  virtual void WarpPointer(int /*x*/, int /*y*/) {}
  // The earliest time at which another frame can be shown (frame pacing).
  virtual uint32_t NextFrameTime(uint32_t now) { return now; }
  // The program's visible top-level windows, bottom first, and the active
  // one (0: none). Called before a frame is shown, whenever any of it has
  // changed since the last call: a window shown, hidden, destroyed, moved,
  // sized, renamed, enabled or activated. Backends that show the whole
  // screen ignore it.
  virtual void TopLevelWindowsChanged(const std::vector<TopLevelWindow>& /*windows*/,
                                      uintptr_t /*active*/) {}
};

}  // namespace w16
