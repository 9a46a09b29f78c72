/*
 * Starts and ends a run on the session object that CurrentSession returns. Starting always ends
 * the previous run first, so calls need no pairing. The options are used up: backend, folders and
 * script are moved out of them.
 */
#include "startup/session_start.h"

#include "core/screen.h"
#include "display/headless/headless_backend.h"
#include "gdi/reset.h"
#include "kernel/handles.h"
#include "kernel/module.h"
#include "user/reset.h"

namespace w16 {

HINSTANCE BeginSession(SessionOptions options) {
  EndSession();
  Session& s = CurrentSession();
  s.backend = options.backend ? std::move(options.backend) : std::make_unique<HeadlessBackend>();
  s.profileDir = std::move(options.profileDir);
  s.dataDir = std::move(options.dataDir);
  s.epoch = options.epoch;
  s.runLimit = options.runLimit;
  s.input = std::move(options.input);
  // The script plays from its first event again, whatever an earlier session had reached.
  s.nextInput = 0;
  s.stopAfterInput = options.stopAfterInput;
  s.timerPeriod = options.timerPeriod;
  s.runLimitReached = false;
  TheScreen().Reset(options.width, options.height, options.depth);
  ResetGdi();
  ResetUser();
  s.instance = options.module ? kernel::LoadModule(*options.module) : 0;
  return s.instance;
}

void EndSession() {
  Session& s = CurrentSession();
  // Windows and drawing objects go before the modules that own them.
  ResetUser();
  ResetGdi();
  kernel::ResetKernel();
  Handles().Clear();
  // The backend is left in place here; the next BeginSession replaces it.
  s.instance = 0;
}

}  // namespace w16
