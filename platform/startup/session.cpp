/*
 * Keeps the one session of the process and hands it to callers by reference. BeginSession first
 * tears down what ran before, then moves the options in and resets the screen, drawing and window
 * layers. The clock is the backend's, so Now goes through Backend.
 */
#include "startup/session.h"

#include "display/headless/headless_backend.h"
#include "display/screen.h"
#include "kernel/handles.h"
#include "kernel/module.h"

namespace w16 {

namespace {
Session& TheSession() {
  static Session session;
  return session;
}
}  // namespace

HINSTANCE BeginSession(SessionOptions options) {
  EndSession();
  Session& s = TheSession();
  s.backend = options.backend ? std::move(options.backend) : std::make_unique<HeadlessBackend>();
  s.profileDir = std::move(options.profileDir);
  s.dataDir = std::move(options.dataDir);
  s.epoch = options.epoch;
  s.runLimit = options.runLimit;
  s.input = std::move(options.input);
  s.nextInput = 0;
  s.stopAfterInput = options.stopAfterInput;
  s.timerPeriod = options.timerPeriod;
  s.runLimitReached = false;
  TheScreen().Reset(options.width, options.height, options.depth);
  ResetGdi();
  ResetUser();
  // Loaded after the resets, so the module starts on cleared layers; without a module the instance
  // is 0.
  s.instance = options.module ? kernel::LoadModule(*options.module) : 0;
  return s.instance;
}

void EndSession() {
  Session& s = TheSession();
  // Windows and drawing objects go before the modules that own them.
  ResetUser();
  ResetGdi();
  kernel::ResetKernel();
  Handles().Clear();
  s.instance = 0;
}

Session& CurrentSession() { return TheSession(); }

DisplayBackend& Backend() {
  Session& s = TheSession();
  // Gives callers a backend and a clock even before a session has begun.
  if (!s.backend) s.backend = std::make_unique<HeadlessBackend>();
  return *s.backend;
}

uint32_t Now() { return Backend().Now(); }

}  // namespace w16
