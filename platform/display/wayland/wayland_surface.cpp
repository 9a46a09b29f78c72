/*
 * Creates a Wayland surface, gives it a layer-shell or xdg toplevel role, and holds the caller
 * until the compositor has answered with a size. The listeners only forward events to the Surface
 * passed as their data; its methods record size, configured and closed, which Create polls between
 * round trips. Size reaches width_ and height_ directly for a layer surface, but through the
 * pending pair for a toplevel.
 */
#include "display/wayland/wayland_surface.h"

#include <wayland-client.h>

#include "wlr-layer-shell-unstable-v1-client.h"
#include "xdg-shell-client.h"

namespace w16::wayland {

namespace {

Surface* Of(void* data) { return static_cast<Surface*>(data); }

const zwlr_layer_surface_v1_listener kLayerListener = {
    .configure = [](void* d, zwlr_layer_surface_v1*, uint32_t serial, uint32_t w,
                    uint32_t h) { Of(d)->LayerConfigure(serial, w, h); },
    .closed = [](void* d, zwlr_layer_surface_v1*) { Of(d)->Close(); },
};

const xdg_surface_listener kXdgSurfaceListener = {
    .configure = [](void* d, xdg_surface*, uint32_t serial) { Of(d)->XdgConfigure(serial); },
};

const xdg_toplevel_listener kToplevelListener = {
    .configure = [](void* d, xdg_toplevel*, int32_t w, int32_t h,
                    wl_array*) { Of(d)->ToplevelConfigure(w, h); },
    .close = [](void* d, xdg_toplevel*) { Of(d)->Close(); },
    .configure_bounds = [](void*, xdg_toplevel*, int32_t, int32_t) {},
    .wm_capabilities = [](void*, xdg_toplevel*, wl_array*) {},
};

}  // namespace

std::unique_ptr<Surface> Surface::Create(Client& client, const SurfaceOptions& options,
                                         std::string* error) {
  std::unique_ptr<Surface> s(new Surface);
  // From here an early return destroys the half-built Surface, whose destructor skips the objects
  // still null.
  s->surface_ = wl_compositor_create_surface(client.compositor);
  s->width_ = s->pendingWidth_ = options.width;
  s->height_ = s->pendingHeight_ = options.height;
  // A null output leaves the choice of output to the compositor.
  wl_output* output = options.output ? options.output->output : nullptr;
  if (options.fullScreen && client.layerShell) {
    s->layer_ = zwlr_layer_shell_v1_get_layer_surface(
        client.layerShell, s->surface_, output, ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "w16-saver");
    zwlr_layer_surface_v1_add_listener(s->layer_, &kLayerListener, s.get());
    zwlr_layer_surface_v1_set_anchor(
        s->layer_, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                       ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    // Zero in both directions asks the compositor for the size, which is allowed only because the
    // surface is anchored to opposite edges.
    zwlr_layer_surface_v1_set_size(s->layer_, 0, 0);
    // Nothing makes room for it: it covers panels too.
    zwlr_layer_surface_v1_set_exclusive_zone(s->layer_, -1);
    zwlr_layer_surface_v1_set_keyboard_interactivity(s->layer_, options.keyboard ? 1 : 0);
  } else if (client.wmBase) {
    s->xdgSurface_ = xdg_wm_base_get_xdg_surface(client.wmBase, s->surface_);
    xdg_surface_add_listener(s->xdgSurface_, &kXdgSurfaceListener, s.get());
    s->toplevel_ = xdg_surface_get_toplevel(s->xdgSurface_);
    xdg_toplevel_add_listener(s->toplevel_, &kToplevelListener, s.get());
    xdg_toplevel_set_title(s->toplevel_, options.title.c_str());
    xdg_toplevel_set_app_id(s->toplevel_, "w16");
    if (options.fullScreen) {
      xdg_toplevel_set_fullscreen(s->toplevel_, output);
    } else {
      // Equal minimum and maximum tell the window manager that the window has a fixed size.
      xdg_toplevel_set_min_size(s->toplevel_, options.width, options.height);
      xdg_toplevel_set_max_size(s->toplevel_, options.width, options.height);
    }
  } else {
    *error = "the Wayland compositor has neither a layer shell nor xdg-shell";
    return nullptr;
  }
  // This commit carries no buffer: it submits the role's settings and prompts the first configure,
  // without which the loop below would have nothing to wait for.
  wl_surface_commit(s->surface_);
  while (!s->configured_ && !s->closed_) {
    if (!client.Roundtrip()) {
      *error = "the Wayland compositor closed the connection";
      return nullptr;
    }
  }
  // A layer surface takes its size unchecked from the event, so a zero is caught here.
  if (s->closed_ || s->width_ <= 0 || s->height_ <= 0) {
    *error = "the Wayland compositor gave the saver's surface no room on the output";
    return nullptr;
  }
  return s;
}

// Role objects go before the surface they belong to, and the toplevel before its xdg_surface, as
// the protocols require.
Surface::~Surface() {
  if (layer_) zwlr_layer_surface_v1_destroy(layer_);
  if (toplevel_) xdg_toplevel_destroy(toplevel_);
  if (xdgSurface_) xdg_surface_destroy(xdgSurface_);
  if (surface_) wl_surface_destroy(surface_);
}

void Surface::LayerConfigure(uint32_t serial, uint32_t width, uint32_t height) {
  zwlr_layer_surface_v1_ack_configure(layer_, serial);
  width_ = static_cast<int>(width);
  height_ = static_cast<int>(height);
  configured_ = true;
}

// Only a proposal; XdgConfigure puts it into effect. With 640x480 asked for, an event of 0x0 keeps
// 640x480, while 1920x1080 replaces it.
void Surface::ToplevelConfigure(int32_t width, int32_t height) {
  // 0 leaves the size to the client: the window keeps the screen's.
  if (width > 0) pendingWidth_ = width;
  if (height > 0) pendingHeight_ = height;
}

// Ends a configure sequence: the toplevel's event has come before this one, so the pending size is
// complete and can be taken over as a whole.
void Surface::XdgConfigure(uint32_t serial) {
  xdg_surface_ack_configure(xdgSurface_, serial);
  width_ = pendingWidth_;
  height_ = pendingHeight_;
  configured_ = true;
}

}  // namespace w16::wayland
