/*
 * Opens the connection, binds the globals the program uses, works out where the outputs lie and
 * pumps events. The listeners write straight into the Client and its Output objects through their
 * data pointers, so those objects must stay at one address. Connect needs two round trips: the
 * first brings the globals, the second the events of the objects bound during the first. After
 * that, Dispatch is what waits for events and runs the listeners.
 */
#include "display/wayland/wayland_client.h"

#include <poll.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "viewporter-client.h"
#include "wlr-layer-shell-unstable-v1-client.h"
#include "wlr-screencopy-unstable-v1-client.h"
#include "xdg-decoration-unstable-v1-client.h"
#include "xdg-output-unstable-v1-client.h"
#include "xdg-shell-client.h"

namespace w16::wayland {

namespace {

// Global binds at most version 2 of wl_output, which has no name or description event. The scale
// is held to at least 1 because Connect divides by it.
const wl_output_listener kOutputListener = {
    .geometry = [](void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                   const char*, int32_t) {},
    .mode =
        [](void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
          auto* o = static_cast<Output*>(data);
          // An output may list several modes; just the current one gives the size.
          if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
          o->modeWidth = width;
          o->modeHeight = height;
        },
    .done = [](void*, wl_output*) {},
    .scale = [](void* data, wl_output*,
                int32_t factor) { static_cast<Output*>(data)->scale = std::max(1, factor); },
    .name = [](void*, wl_output*, const char*) {},
    .description = [](void*, wl_output*, const char*) {},
};

const zxdg_output_v1_listener kXdgOutputListener = {
    .logical_position =
        [](void* data, zxdg_output_v1*, int32_t x, int32_t y) {
          auto* o = static_cast<Output*>(data);
          o->x = x;
          o->y = y;
          // Tells a real position of 0, 0 from one that never came; Connect checks it before
          // falling back to the modes.
          o->placed = true;
        },
    .logical_size =
        [](void* data, zxdg_output_v1*, int32_t width, int32_t height) {
          auto* o = static_cast<Output*>(data);
          o->width = width;
          o->height = height;
        },
    .done = [](void*, zxdg_output_v1*) {},
    .name = [](void*, zxdg_output_v1*, const char*) {},
    .description = [](void*, zxdg_output_v1*, const char*) {},
};

// A compositor may take a client that leaves pings unanswered for hung. The answer goes out from
// event dispatch, so a long gap between Dispatch calls delays it.
const xdg_wm_base_listener kWmBaseListener = {
    .ping = [](void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); },
};

const wl_seat_listener kSeatListener = {
    .capabilities =
        [](void* data, wl_seat*, uint32_t caps) {
          auto* c = static_cast<Client*>(data);
          // Kept as well as passed on: the first event can come during Connect, before a caller
          // has the Client to set the callback on.
          c->seatCapabilities = caps;
          if (c->onSeatCapabilities) c->onSeatCapabilities(caps);
        },
    .name = [](void*, wl_seat*, const char*) {},
};

template <typename T>
T* Bind(wl_registry* registry, uint32_t name, const wl_interface* interface, uint32_t offered,
        uint32_t wanted) {
  // Asking for more than is offered is a protocol error, and more than wanted could bring events
  // the listeners do not handle. With 5 wanted, an offer of 8 binds 5 and an offer of 3 binds 3.
  return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

// Runs for each global the compositor announces, in whatever order it chooses; interfaces not
// listed here are passed over.
void Global(void* data, wl_registry* registry, uint32_t name, const char* interface,
            uint32_t version) {
  auto* c = static_cast<Client*>(data);
  auto is = [&](const wl_interface& i) { return std::strcmp(interface, i.name) == 0; };
  if (is(wl_compositor_interface)) {
    c->compositor = Bind<wl_compositor>(registry, name, &wl_compositor_interface, version, 4);
  } else if (is(wl_shm_interface)) {
    c->shm = Bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
  } else if (is(wl_seat_interface) && !c->seat) {
    // The first seat announced is the one used; the check on c->seat passes over later ones.
    c->seat = Bind<wl_seat>(registry, name, &wl_seat_interface, version, 5);
    wl_seat_add_listener(c->seat, &kSeatListener, c);
  } else if (is(xdg_wm_base_interface)) {
    c->wmBase = Bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, 2);
    xdg_wm_base_add_listener(c->wmBase, &kWmBaseListener, nullptr);
  } else if (is(wp_viewporter_interface)) {
    c->viewporter = Bind<wp_viewporter>(registry, name, &wp_viewporter_interface, version, 1);
  } else if (is(zwlr_layer_shell_v1_interface)) {
    c->layerShell =
        Bind<zwlr_layer_shell_v1>(registry, name, &zwlr_layer_shell_v1_interface, version, 3);
  } else if (is(zwlr_screencopy_manager_v1_interface)) {
    c->screencopy = Bind<zwlr_screencopy_manager_v1>(
        registry, name, &zwlr_screencopy_manager_v1_interface, version, 1);
  } else if (is(zxdg_output_manager_v1_interface)) {
    c->outputManager =
        Bind<zxdg_output_manager_v1>(registry, name, &zxdg_output_manager_v1_interface, version, 2);
  } else if (is(zxdg_decoration_manager_v1_interface)) {
    c->decorations = Bind<zxdg_decoration_manager_v1>(
        registry, name, &zxdg_decoration_manager_v1_interface, version, 1);
  } else if (is(wl_output_interface)) {
    // On the heap, so the pointer given to the listener holds when outputs grows and moves its
    // elements.
    auto o = std::make_unique<Output>();
    o->globalName = name;
    o->output = Bind<wl_output>(registry, name, &wl_output_interface, version, 2);
    wl_output_add_listener(o->output, &kOutputListener, o.get());
    c->outputs.push_back(std::move(o));
  }
}

const wl_registry_listener kRegistryListener = {
    .global = Global,
    .global_remove = [](void*, wl_registry*, uint32_t) {},
};

}  // namespace

std::unique_ptr<Client> Client::Connect(std::string* error) {
  std::unique_ptr<Client> c(new Client);
  // Null takes the name from WAYLAND_DISPLAY, or the library's default where that is unset.
  c->display = wl_display_connect(nullptr);
  if (!c->display) {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    *error = std::string("cannot connect to the Wayland compositor (WAYLAND_DISPLAY=") +
             (name ? name : "") + "): " + std::strerror(errno);
    return nullptr;
  }
  c->registry = wl_display_get_registry(c->display);
  wl_registry_add_listener(c->registry, &kRegistryListener, c.get());
  if (!c->Roundtrip()) {
    *error = "the Wayland compositor closed the connection";
    return nullptr;
  }
  // Either shell will do. The seat, viewporter, screencopy, xdg-output and decorations may be
  // missing and stay null, so users of them have to check.
  if (!c->compositor || !c->shm || c->outputs.empty() || (!c->layerShell && !c->wmBase)) {
    *error =
        "the Wayland compositor has no wl_compositor, wl_shm, output or shell to show a "
        "surface on";
    return nullptr;
  }
  // Done after the first round trip, not in Global, since the manager may be announced after the
  // outputs.
  if (c->outputManager) {
    for (auto& o : c->outputs) {
      o->xdgOutput = zxdg_output_manager_v1_get_xdg_output(c->outputManager, o->output);
      zxdg_output_v1_add_listener(o->xdgOutput, &kXdgOutputListener, o.get());
    }
  }
  // Needed without xdg-output too: the outputs were bound while the first round trip was being
  // dispatched, so their modes and scales arrive in this one.
  if (!c->Roundtrip()) {
    *error = "the Wayland compositor closed the connection";
    return nullptr;
  }
  // Without xdg-output: the modes in the surface units of their scale, side
  // by side in the order listed.
  int x = 0;
  for (auto& o : c->outputs) {
    // A position without a usable size is replaced as a whole, not in part.
    if (!o->placed || o->width <= 0 || o->height <= 0) {
      o->x = x;
      o->y = 0;
      // A 3840 x 2160 mode at scale 2 becomes 1920 x 1080 at x = 0, and the next output without a
      // place goes to x = 1920.
      o->width = o->modeWidth / o->scale;
      o->height = o->modeHeight / o->scale;
    }
    x = std::max(x, o->x + o->width);
  }
  return c;
}

// Also runs when Connect gives up halfway, hence the null checks. Objects made from these globals
// elsewhere must be destroyed first, since the disconnect at the end frees the connection they
// use.
Client::~Client() {
  if (!display) return;
  for (auto& o : outputs) {
    if (o->xdgOutput) zxdg_output_v1_destroy(o->xdgOutput);
    wl_output_destroy(o->output);
  }
  if (outputManager) zxdg_output_manager_v1_destroy(outputManager);
  if (decorations) zxdg_decoration_manager_v1_destroy(decorations);
  if (screencopy) zwlr_screencopy_manager_v1_destroy(screencopy);
  if (layerShell) zwlr_layer_shell_v1_destroy(layerShell);
  if (viewporter) wp_viewporter_destroy(viewporter);
  if (wmBase) xdg_wm_base_destroy(wmBase);
  if (seat) wl_seat_destroy(seat);
  if (shm) wl_shm_destroy(shm);
  if (compositor) wl_compositor_destroy(compositor);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
}

std::vector<MonitorArea> Client::Monitors() const {
  std::vector<MonitorArea> monitors;
  // monitors.empty() holds for the first output alone, so just that one gets true in the last
  // field.
  for (const auto& o : outputs)
    monitors.push_back(MonitorArea{o->x, o->y, o->width, o->height, monitors.empty()});
  return monitors;
}

// Matches on the exact position and size that Monitors reports; null or no match gives the first
// output. Connect refuses an empty list, so front() is there.
const Output& Client::OutputFor(const MonitorArea* monitor) const {
  if (monitor) {
    for (const auto& o : outputs) {
      if (o->x == monitor->x && o->y == monitor->y && o->width == monitor->width &&
          o->height == monitor->height)
        return *o;
    }
  }
  return *outputs.front();
}

bool Client::Flush() {
  while (wl_display_flush(display) < 0) {
    // EAGAIN means the socket is full: wait, without a time limit, until the compositor has read
    // some, then send the rest.
    if (errno != EAGAIN) return false;
    pollfd fd{wl_display_get_fd(display), POLLOUT, 0};
    poll(&fd, 1, -1);
  }
  return true;
}

bool Client::Roundtrip() { return wl_display_roundtrip(display) >= 0; }

bool Client::Dispatch(int timeoutMs, const std::vector<int>& extraFds,
                      std::vector<bool>* extraReady) {
  extraReady->assign(extraFds.size(), false);
  // prepare_read fails while events are queued. Running those first keeps poll from sleeping on
  // events that have already been read.
  while (wl_display_prepare_read(display) != 0) {
    if (wl_display_dispatch_pending(display) < 0) return false;
  }
  // Requests still in the buffer have to go out before the wait, or the compositor could not
  // answer them.
  if (!Flush()) {
    wl_display_cancel_read(display);
    return false;
  }
  std::vector<pollfd> fds{{wl_display_get_fd(display), POLLIN, 0}};
  for (int fd : extraFds) fds.push_back(pollfd{fd, POLLIN, 0});
  int ready = poll(fds.data(), fds.size(), timeoutMs);
  if (ready > 0 && (fds[0].revents & POLLIN)) {
    if (wl_display_read_events(display) < 0) return false;
  } else {
    // A successful prepare_read must be paired with a read or a cancel; this covers a timeout, an
    // interrupted poll and wakes by the other descriptors.
    wl_display_cancel_read(display);
  }
  // fds[0] is the display, so extraFds[0] is fds[1]. After a timeout or a failed poll revents is
  // still 0 and nothing counts as ready.
  for (size_t i = 1; i < fds.size(); ++i) (*extraReady)[i - 1] = (fds[i].revents & POLLIN) != 0;
  if (fds[0].revents & (POLLERR | POLLHUP)) return false;
  // Reading only queued the events; the listeners run here. A plain timeout also ends in true, as
  // false stands for a lost connection.
  return wl_display_dispatch_pending(display) >= 0;
}

}  // namespace w16::wayland
