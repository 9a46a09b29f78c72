// One connection to the Wayland compositor and the globals the backend
// uses. Outputs are placed by xdg-output, which gives each its position and
// size in the compositor's layout (wl_output's own geometry puts every one
// at 0,0 on some compositors); without it, by their modes side by side.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/monitor_area.h"

struct wl_compositor;
struct wl_display;
struct wl_output;
struct wl_registry;
struct wl_seat;
struct wl_shm;
struct wp_viewporter;
struct xdg_wm_base;
struct zwlr_layer_shell_v1;
struct zwlr_screencopy_manager_v1;
struct zxdg_decoration_manager_v1;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;

namespace w16::wayland {

struct Output {
  wl_output* output = nullptr;
  zxdg_output_v1* xdgOutput = nullptr;
  uint32_t globalName = 0;
  int x = 0, y = 0, width = 0, height = 0;  // logical: surface units of the layout
  int modeWidth = 0, modeHeight = 0;        // buffer pixels of the current mode
  int scale = 1;
  bool placed = false;  // xdg-output told x, y, width, height
};

class Client {
 public:
  // Connects to WAYLAND_DISPLAY and learns the globals and outputs; null
  // with a message when there is no compositor or it lacks what is needed.
  static std::unique_ptr<Client> Connect(std::string* error);
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // The outputs as monitors, the first listed as the primary.
  std::vector<MonitorArea> Monitors() const;
  // The output showing that monitor; the first when none matches.
  const Output& OutputFor(const MonitorArea* monitor) const;
  // Sends what is queued; false once the connection is lost.
  bool Flush();
  // Reads and dispatches what the compositor sent, waiting up to timeoutMs
  // (-1: for ever) for it and for the other descriptors given; false once
  // the connection is lost. extraReady tells which of those became readable.
  bool Dispatch(int timeoutMs, const std::vector<int>& extraFds, std::vector<bool>* extraReady);
  bool Roundtrip();

  wl_display* display = nullptr;
  wl_registry* registry = nullptr;
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  wl_seat* seat = nullptr;
  xdg_wm_base* wmBase = nullptr;
  wp_viewporter* viewporter = nullptr;
  zwlr_layer_shell_v1* layerShell = nullptr;
  zwlr_screencopy_manager_v1* screencopy = nullptr;
  zxdg_output_manager_v1* outputManager = nullptr;
  zxdg_decoration_manager_v1* decorations = nullptr;  // who draws a toplevel's frame
  std::vector<std::unique_ptr<Output>> outputs;
  // The seat tells what it has as soon as it is bound, before anyone could
  // listen: kept here, and passed on to whoever listens from then on.
  uint32_t seatCapabilities = 0;
  std::function<void(uint32_t)> onSeatCapabilities;

 private:
  Client() = default;
};

}  // namespace w16::wayland
