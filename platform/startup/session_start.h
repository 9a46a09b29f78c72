// Beginning and ending a session: every layer is reset, bottom to top, and
// the program's module is loaded. The process entry begins one session; the
// tests begin one per test.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/session.h"
#include "w16/module.h"

namespace w16 {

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

// Resets every part of the platform and starts a session; returns the
// program's instance (0 when options.module is null).
HINSTANCE BeginSession(SessionOptions options);
void EndSession();

}  // namespace w16
