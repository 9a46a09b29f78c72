// One run of a program on the platform: the backend and its clock, the run
// limit, the input script and the profile folder. Startup begins a session
// (startup/session_start.h); every layer reads it from here.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/backend.h"
#include "core/input_event.h"
#include "w16/types.h"

namespace w16 {

class Screen;

struct TimedInput {
  uint32_t at = 0;  // ms of the clock
  InputEvent event;
};

struct Session {
  std::unique_ptr<DisplayBackend> backend;
  std::string profileDir;
  std::string dataDir;
  int32_t epoch = 0;
  std::optional<uint32_t> runLimit;
  std::vector<TimedInput> input;
  size_t nextInput = 0;
  bool stopAfterInput = false;
  std::optional<uint32_t> timerPeriod;
  bool runLimitReached = false;
  HINSTANCE instance = 0;
  // Called with every frame the display is about to show, and once when the
  // run stops (run limit, display closed), before the message loops unwind.
  std::function<void(Screen&, uint32_t)> onFrame;
  std::function<void()> onStop;
  // Called each time the message loop is about to wait.
  std::function<void()> onWait;
};

Session& CurrentSession();
// The session's backend; before any session has begun, one with no display
// and a virtual clock.
DisplayBackend& Backend();
uint32_t Now();

}  // namespace w16
