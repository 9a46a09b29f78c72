// The seam between the platform and whatever shows its screen. A backend owns
// the clock, delivers input and presents frames; the platform never knows
// which backend runs it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "display/input_event.h"

namespace w16 {

class Screen;

constexpr uint32_t kForever = UINT32_MAX;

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
};

}  // namespace w16
