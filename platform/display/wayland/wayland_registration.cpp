// W16_DISPLAY=wayland: the saver full screen on each output of a Wayland
// compositor (one copy per output), the configure dialogs as windows of
// their own on the desktop, or a window of the screen's size when a size is
// asked for. The default wherever
// WAYLAND_DISPLAY is set, before x11: Xwayland sets DISPLAY too, and an X
// client there can neither read the desktop nor hold the keyboard.
#include <cstdio>
#include <utility>

#include "display/backend_registry.h"
#include "display/wayland/desk/wayland_desk_backend.h"
#include "display/wayland/wayland_backend.h"
#include "display/wayland/wayland_client.h"
#include "display/wayland/wayland_screen_copy.h"

namespace w16 {

namespace {

class PreparedWayland final : public PreparedDisplay {
 public:
  PreparedWayland(std::unique_ptr<wayland::Client> client, WaylandOptions options, bool desk)
      : client_(std::move(client)), options_(std::move(options)), desk_(desk) {}

  bool GrabScreen(std::vector<uint8_t>* rgb) override {
    if (!options_.fullScreen) return false;
    std::string error;
    const wayland::Output& output =
        client_->OutputFor(options_.monitor ? &*options_.monitor : nullptr);
    if (wayland::CopyOutput(*client_, output, width, height, rgb, &error)) return true;
    // Every copy finds the same; the run says it once.
    if (options_.monitor && !options_.monitor->primary) return false;
    std::fprintf(stderr,
                 "w16: the desktop cannot be read (%s); starting from the built-in picture\n",
                 error.c_str());
    return false;
  }

  std::unique_ptr<DisplayBackend> Open(std::string* error) override {
    if (desk_) return CreateWaylandDeskBackend(std::move(client_), width, height, error);
    return CreateWaylandBackend(std::move(client_), options_, &width, &height, error);
  }

 private:
  std::unique_ptr<wayland::Client> client_;
  WaylandOptions options_;
  bool desk_ = false;
};

std::unique_ptr<PreparedDisplay> Prepare(const DisplayRequest& request, std::string* error) {
  std::unique_ptr<wayland::Client> client = wayland::Client::Connect(error);
  if (!client) return nullptr;
  WaylandOptions options;
  options.title = request.title;
  options.fullScreen = request.saver && !request.sizeGiven;
  options.width = request.width;
  options.height = request.height;
  if (request.monitor) {
    options.monitor = request.monitor;
    options.takeInput = request.monitor->primary;
  }
  int width = request.width, height = request.height;
  // The configure dialogs are ordinary windows on the desktop, placed on a
  // screen of the primary output's size; only the saver itself covers it.
  bool desk = !request.saver && !request.sizeGiven && !request.monitor;
  if (options.fullScreen || desk) {
    const wayland::Output& output =
        client->OutputFor(options.monitor ? &*options.monitor : nullptr);
    width = output.width;
    height = output.height;
  }
  auto prepared = std::make_unique<PreparedWayland>(std::move(client), std::move(options), desk);
  prepared->width = width;
  prepared->height = height;
  return prepared;
}

bool Monitors(std::vector<MonitorArea>* monitors, std::string* error) {
  std::unique_ptr<wayland::Client> client = wayland::Client::Connect(error);
  if (!client) return false;
  *monitors = client->Monitors();
  return true;
}

bool Available(const EnvironmentLookup& environment) {
  const char* display = environment("WAYLAND_DISPLAY");
  return display && *display;
}

}  // namespace

const BackendEntry& WaylandBackendEntry() {
  static const BackendEntry entry{.name = "wayland",
                                  .available = Available,
                                  .prepare = Prepare,
                                  .monitors = Monitors,
                                  .capabilities = {.shown = true, .grabsDesktop = true}};
  return entry;
}

}  // namespace w16
