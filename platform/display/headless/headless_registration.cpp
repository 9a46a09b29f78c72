// W16_DISPLAY=headless: no display, the screen as asked for.
#include "display/backend_registry.h"
#include "display/headless/headless_backend.h"

namespace w16 {

namespace {

class PreparedHeadless final : public PreparedDisplay {
 public:
  // Cannot fail, so the error string stays untouched and the size Prepare set is already final.
  std::unique_ptr<DisplayBackend> Open(std::string* /*error*/) override {
    return std::make_unique<HeadlessBackend>();
  }
};

std::unique_ptr<PreparedDisplay> Prepare(const DisplayRequest& request, std::string* /*error*/) {
  auto prepared = std::make_unique<PreparedHeadless>();
  prepared->width = request.width;
  prepared->height = request.height;
  return prepared;
}

// Every process has it: the last entry, the default when no other display is
// to be had.
bool Available(const EnvironmentLookup& /*environment*/) { return true; }

}  // namespace

const BackendEntry& HeadlessBackendEntry() {
  static const BackendEntry entry{
      .name = "headless", .available = Available, .prepare = Prepare, .capabilities = {}};
  return entry;
}

}  // namespace w16
