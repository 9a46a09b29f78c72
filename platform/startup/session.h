// One run of a program on the platform: the screen, the backend and its
// clock, the run limit, the input script and the profile folder. The process
// entry starts one session; the tests start one per test.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/backend.h"
#include "display/input_event.h"
#include "w16/module.h"

namespace w16 {

struct TimedInput {
  uint32_t at = 0;  // ms of the clock
  InputEvent event;
};

struct SessionOptions {
  int width = 640;
  int height = 480;
  int depth = 8;
  std::unique_ptr<DisplayBackend> backend;  // null: headless with a virtual clock
  std::string profileDir;                   // empty: the default folder
  std::string dataDir;                      // the installed data (help); empty: none
  int32_t epoch = 0;                        // what time() returns at 0 ms
  std::optional<uint32_t> runLimit;         // ms; the run stops after this
  std::vector<TimedInput> input;            // scripted input, in time order
  bool stopAfterInput = false;              // stop once the script has been played
  std::optional<uint32_t> timerPeriod;      // ms; every timer's period, whatever is asked
  const W16MODULEDEF* module = nullptr;     // the program's module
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

// Resets every part of the platform and starts a session; returns the
// program's instance (0 when options.module is null).
HINSTANCE BeginSession(SessionOptions options);
void EndSession();
Session& CurrentSession();
DisplayBackend& Backend();
uint32_t Now();

// Each module resets its own state at the start of a session.
void ResetUser();
void ResetGdi();

}  // namespace w16
