// A backend without a display: a virtual clock that moves only when the
// program waits, no input of its own, frames kept only in the screen.
#pragma once

#include "core/backend.h"
#include "core/screen.h"

namespace w16 {

class HeadlessBackend final : public DisplayBackend {
 public:
  uint32_t Now() override { return now_; }
  void WaitUntil(uint32_t deadline) override {
    if (deadline != kForever && deadline > now_) now_ = deadline;
  }
  bool PollInput(InputEvent*) override { return false; }
  // Shows nothing, but takes the frame as a display would: the change
  // record starts afresh, so the drawing code runs as it does on a display.
  void Present(Screen& screen) override { screen.ClearDirty(); }
  bool virtualClock() const override { return true; }

 private:
  uint32_t now_ = 0;
};

}  // namespace w16
