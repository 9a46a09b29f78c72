// The backend's one surface and its role: for the saver, a layer-shell
// surface on the overlay layer of its output, over every window and panel,
// anchored to all edges and taking the keyboard for itself; where the
// compositor has no layer shell, an xdg toplevel set full screen on the
// output. Otherwise (the configure dialogs, a size asked for) a toplevel
// window of the screen's size.
#pragma once

#include <memory>
#include <string>

#include "display/wayland/wayland_client.h"

struct wl_surface;
struct xdg_surface;
struct xdg_toplevel;
struct zwlr_layer_surface_v1;

namespace w16::wayland {

struct SurfaceOptions {
  const Output* output = nullptr;
  bool fullScreen = true;     // the saver, covering the output
  bool keyboard = true;       // takes the keyboard (only the primary copy does)
  std::string title;          // UTF-8
  int width = 0, height = 0;  // a window's size
};

class Surface {
 public:
  // Makes the surface and waits for the compositor's first configure;
  // null with a message.
  static std::unique_ptr<Surface> Create(Client& client, const SurfaceOptions& options,
                                         std::string* error);
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  wl_surface* surface() const { return surface_; }
  // The size the compositor gave, in surface units.
  int width() const { return width_; }
  int height() const { return height_; }
  // The compositor closed it (a layer surface's output went) or the user
  // asked to close the window.
  bool closed() const { return closed_; }
  bool layer() const { return layer_ != nullptr; }

  // Listener entry points.
  void LayerConfigure(uint32_t serial, uint32_t width, uint32_t height);
  void XdgConfigure(uint32_t serial);
  void ToplevelConfigure(int32_t width, int32_t height);
  void Close() { closed_ = true; }

 private:
  Surface() = default;
  wl_surface* surface_ = nullptr;
  zwlr_layer_surface_v1* layer_ = nullptr;
  xdg_surface* xdgSurface_ = nullptr;
  xdg_toplevel* toplevel_ = nullptr;
  int width_ = 0, height_ = 0;
  int pendingWidth_ = 0, pendingHeight_ = 0;
  bool configured_ = false;
  bool closed_ = false;
};

}  // namespace w16::wayland
