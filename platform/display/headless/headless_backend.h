// A backend without a display: a virtual clock that moves only when the
// program waits, no input of its own, frames kept only in the screen.
#pragma once

#include "display/backend.h"

namespace w16 {

class HeadlessBackend final : public DisplayBackend {
 public:
  uint32_t Now() override { return now_; }
  void WaitUntil(uint32_t deadline) override {
    if (deadline != kForever && deadline > now_) now_ = deadline;
  }
  bool PollInput(InputEvent*) override { return false; }
  void Present(Screen&) override {}
  bool virtualClock() const override { return true; }

 private:
  uint32_t now_ = 0;
};

}  // namespace w16
