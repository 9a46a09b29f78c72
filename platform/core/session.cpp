#include "core/session.h"

namespace w16 {

namespace {

// Stands in until a session installs its backend, so that the clock and the
// input poll work even in code that runs before the first session.
class NoDisplay final : public DisplayBackend {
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

}  // namespace

Session& CurrentSession() {
  static Session session;
  return session;
}

DisplayBackend& Backend() {
  Session& s = CurrentSession();
  if (!s.backend) s.backend = std::make_unique<NoDisplay>();
  return *s.backend;
}

uint32_t Now() { return Backend().Now(); }

}  // namespace w16
