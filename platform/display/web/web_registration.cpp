// W16_DISPLAY=web: the page's canvas, at the size asked for.
#include "display/backend_registry.h"
#include "display/web/web_backend.h"

namespace w16 {

namespace {

// Carries the clock choice from Prepare to Open, which makes the backend.
class PreparedWeb final : public PreparedDisplay {
 public:
  explicit PreparedWeb(bool virtualClock) : virtualClock_(virtualClock) {}
  std::unique_ptr<DisplayBackend> Open(std::string* /*error*/) override {
    return CreateWebBackend(WebOptions{.virtualClock = virtualClock_});
  }

 private:
  bool virtualClock_;
};

// Has no failing case: the size is passed on as requested and error stays untouched.
std::unique_ptr<PreparedDisplay> Prepare(const DisplayRequest& request, std::string* /*error*/) {
  auto prepared = std::make_unique<PreparedWeb>(request.virtualClock);
  prepared->width = request.width;
  prepared->height = request.height;
  return prepared;
}

// In a page the page's canvas is always the display.
bool Available(const EnvironmentLookup& /*environment*/) { return true; }

}  // namespace

const BackendEntry& WebBackendEntry() {
  static const BackendEntry entry{
      .name = "web", .available = Available, .prepare = Prepare, .capabilities = {.shown = true}};
  return entry;
}

}  // namespace w16
