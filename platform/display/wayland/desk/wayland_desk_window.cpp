/*
 * Gives one emulated top-level window a Wayland surface and keeps that surface showing the
 * window's part of the emulated screen. The constructor sets up the surface and its role, then
 * blocks until the compositor configures or closes it. After that, drawing has two stages: Show
 * converts screen pixels into image_ and notes the rectangles in unshown_, and Commit copies those
 * rectangles into a free buffer and hands it over. The listeners only acknowledge or set flags,
 * which the constructor and the backend read later. Update decides whether the same surface can go
 * on following the emulated window.
 */
#include "display/wayland/desk/wayland_desk_window.h"

#include <wayland-client.h>

#include <algorithm>

#include "display/frame/convert.h"
#include "display/x11/x11_keys.h"
#include "xdg-decoration-unstable-v1-client.h"
#include "xdg-shell-client.h"

namespace w16::wayland {

namespace {

DeskWindow* Of(void* data) { return static_cast<DeskWindow*>(data); }

const xdg_surface_listener kXdgSurfaceListener = {
    .configure = [](void* d, xdg_surface*, uint32_t serial) { Of(d)->XdgConfigure(serial); },
};

// The window keeps its one size whatever the compositor suggests.
const xdg_toplevel_listener kToplevelListener = {
    .configure = [](void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {},
    .close = [](void* d, xdg_toplevel*) { Of(d)->Closed(); },
    .configure_bounds = [](void*, xdg_toplevel*, int32_t, int32_t) {},
    .wm_capabilities = [](void*, xdg_toplevel*, wl_array*) {},
};

const xdg_popup_listener kPopupListener = {
    .configure = [](void*, xdg_popup*, int32_t, int32_t, int32_t, int32_t) {},
    .popup_done = [](void* d, xdg_popup*) { Of(d)->Closed(); },
    .repositioned = [](void*, xdg_popup*, uint32_t) {},
};

const x11::PixelFormat kFormat;  // XRGB8888

}  // namespace

DeskWindow::DeskWindow(Client& client, const TopLevelWindow& t, DeskWindow* owner, int scale)
    : client_(client), shown_(t), scale_(scale) {
  // Returning here leaves surface_ null, so ok() is false and the destructor finds nothing to
  // destroy.
  if (!client_.wmBase || width() <= 0 || height() <= 0) return;
  surface_ = wl_compositor_create_surface(client_.compositor);
  xdgSurface_ = xdg_wm_base_get_xdg_surface(client_.wmBase, surface_);
  // The listeners keep this raw pointer, so the object must stay at one address for as long as its
  // surface lives.
  xdg_surface_add_listener(xdgSurface_, &kXdgSurfaceListener, this);
  // An ownerless window becomes a toplevel even when unframed, because MakePopup needs an owner's
  // surface to place the popup on.
  if (t.framed || !owner)
    MakeToplevel(owner);
  else
    MakePopup(owner);
  wl_surface_set_buffer_scale(surface_, scale_);
  // This first commit carries no buffer: xdg-shell sends the first configure in answer to it, and
  // attaching a buffer before that configure is a protocol error.
  wl_surface_commit(surface_);
  std::string error;
  int w = width() * scale_, h = height() * scale_;
  if (!buffers_.Create(client_.shm, w, h, &error)) return;
  image_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  // A close can arrive instead of a configure, as when a popup is dismissed at once; the loop then
  // ends with ok() still false.
  while (!configured_ && !closeAsked_)
    if (!client_.Roundtrip()) return;
}

void DeskWindow::MakeToplevel(DeskWindow* owner) {
  toplevel_ = xdg_surface_get_toplevel(xdgSurface_);
  xdg_toplevel_add_listener(toplevel_, &kToplevelListener, this);
  xdg_toplevel_set_title(toplevel_, x11::Utf8OfCp1252(shown_.caption).c_str());
  xdg_toplevel_set_app_id(toplevel_, "w16");
  if (owner && owner->toplevel_) xdg_toplevel_set_parent(toplevel_, owner->toplevel_);
  // Sizes given to xdg-shell are in surface units, so scale_ is left out here; only buffers and
  // image_ are scaled.
  xdg_toplevel_set_min_size(toplevel_, width(), height());
  xdg_toplevel_set_max_size(toplevel_, width(), height());
  if (client_.decorations) {
    decoration_ =
        zxdg_decoration_manager_v1_get_toplevel_decoration(client_.decorations, toplevel_);
    zxdg_toplevel_decoration_v1_set_mode(decoration_, ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE);
  }
}

void DeskWindow::MakePopup(DeskWindow* owner) {
  owner_ = owner;
  // Where the program put it on the screen, relative to the owner's surface
  // (which shows the owner's rectangle of the screen); kept on the output
  // by sliding it, as a menu near an edge would be.
  xdg_positioner* p = xdg_wm_base_create_positioner(client_.wmBase);
  xdg_positioner_set_size(p, width(), height());
  // With the owner at 100,50 and the menu at 110,90 this is a 1x1 rectangle at 10,40. The top-left
  // anchor and bottom-right gravity put the popup's own top-left corner on that point.
  xdg_positioner_set_anchor_rect(p, shown_.left - owner->shown_.left,
                                 shown_.top - owner->shown_.top, 1, 1);
  xdg_positioner_set_anchor(p, XDG_POSITIONER_ANCHOR_TOP_LEFT);
  xdg_positioner_set_gravity(p, XDG_POSITIONER_GRAVITY_BOTTOM_RIGHT);
  xdg_positioner_set_constraint_adjustment(p, XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_X |
                                                  XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_Y);
  popup_ = xdg_surface_get_popup(xdgSurface_, owner->xdgSurface_, p);
  xdg_popup_add_listener(popup_, &kPopupListener, this);
  xdg_positioner_destroy(p);
}

DeskWindow::~DeskWindow() {
  // The order matters to the protocol: the decoration goes before its toplevel, the role object
  // before the xdg_surface, and that before the wl_surface.
  if (decoration_) zxdg_toplevel_decoration_v1_destroy(decoration_);
  if (popup_) xdg_popup_destroy(popup_);
  if (toplevel_) xdg_toplevel_destroy(toplevel_);
  if (xdgSurface_) xdg_surface_destroy(xdgSurface_);
  if (surface_) wl_surface_destroy(surface_);
}

// On false shown_ is unchanged and the caller has to replace this object. A toplevel that goes
// from left 100 to left 140 at the same size returns true: only shown_ moves, and with it the part
// of the screen that is shown and that input maps to.
bool DeskWindow::Update(const TopLevelWindow& t, DeskWindow* owner) {
  bool sized = t.right - t.left != width() || t.bottom - t.top != height();
  bool moved = t.left != shown_.left || t.top != shown_.top;
  // A toplevel's place is the compositor's; a popup's is the program's.
  if (sized || (popup_ && (moved || t.owner != shown_.owner))) return false;
  if (toplevel_ && t.caption != shown_.caption)
    xdg_toplevel_set_title(toplevel_, x11::Utf8OfCp1252(t.caption).c_str());
  if (toplevel_ && t.owner != shown_.owner)
    xdg_toplevel_set_parent(toplevel_, owner && owner->toplevel_ ? owner->toplevel_ : nullptr);
  shown_ = t;
  return true;
}

bool DeskWindow::Move(wl_seat* seat, uint32_t serial) {
  // A serial of 0 counts as no input to base the move on, so nothing is sent.
  if (!toplevel_ || !seat || !serial) return false;
  xdg_toplevel_move(toplevel_, seat, serial);
  return true;
}

void DeskWindow::XdgConfigure(uint32_t serial) {
  xdg_surface_ack_configure(xdgSurface_, serial);
  configured_ = true;
}

void DeskWindow::Show(const Screen& screen, const uint32_t* lut,
                      const std::vector<DirtyRect>& parts) {
  if (image_.empty()) return;
  // Set before the parts are looked at, so a call with an empty list counts as converted too.
  converted_ = true;
  const Surface& surface = screen.surface();
  int s = scale_, w = width() * s;
  for (const DirtyRect& part : parts) {
    // A window may hang over the screen's edge. With shown_.left at -20 the area starts at screen
    // column 0, which lands in image column 20 * s; the columns before it are not written.
    DirtyRect area = Intersect(part, DirtyRect{std::max(shown_.left, 0), std::max(shown_.top, 0),
                                               std::min(shown_.right, surface.width()),
                                               std::min(shown_.bottom, surface.height())});
    if (area.empty()) continue;
    for (int y = area.top; y < area.bottom; ++y) {
      // w already includes the scale. With s = 2 and shown_.top = 10, screen row 13 starts at
      // image row 6, and the loop below copies it to row 7.
      uint32_t* row = image_.data() + static_cast<size_t>((y - shown_.top) * s) * size_t(w);
      uint32_t* out = row + (area.left - shown_.left) * s;
      for (int x = area.left; x < area.right; ++x, out += s)
        std::fill_n(out, s, x11::ImagePixel(surface.Get(x, y), surface.depth(), lut, kFormat));
      // The other rows of the scale's square: this part of the row only,
      // so that what the window keeps beside it stays.
      size_t from = static_cast<size_t>((area.left - shown_.left) * s);
      size_t count = static_cast<size_t>((area.right - area.left) * s);
      for (int i = 1; i < s; ++i)
        std::copy_n(row + from, count, row + from + size_t(i) * size_t(w));
    }
    // Kept in buffer pixels from the window's corner, as Commit needs them: at s = 2, screen
    // columns 110 to 130 of a window at left 100 become 20 to 60.
    unshown_.push_back(DirtyRect{(area.left - shown_.left) * s, (area.top - shown_.top) * s,
                                 (area.right - shown_.left) * s, (area.bottom - shown_.top) * s});
  }
}

void DeskWindow::Commit() {
  if (unshown_.empty() || !ok()) return;
  uint32_t* pixels = buffers_.Begin();
  // unshown_ is kept on this path, so a later Commit, which the backend also calls after reading
  // the compositor, still has every rectangle to copy.
  if (!pixels) return;  // all held: the next release shows it
  // Only what the window's own parts changed goes into the buffer; the
  // rest of it holds what the window showed last, kept parts included.
  size_t w = static_cast<size_t>(width() * scale_);
  for (const DirtyRect& r : unshown_) {
    for (int y = r.top; y < r.bottom; ++y) {
      size_t at = static_cast<size_t>(y) * w + static_cast<size_t>(r.left);
      std::copy_n(image_.data() + at, r.right - r.left, pixels + at);
    }
    buffers_.Changed(r);
  }
  unshown_.clear();
  wl_buffer* buffer = buffers_.Finish(&shownAreas_);
  if (!buffer) return;
  wl_surface_attach(surface_, buffer, 0, 0);
  // damage_buffer takes buffer pixels, so the scaled rectangles go in as they are. Attach and
  // damage are only pending until the commit below applies them together.
  for (const DirtyRect& r : shownAreas_)
    wl_surface_damage_buffer(surface_, r.left, r.top, r.right - r.left, r.bottom - r.top);
  wl_surface_commit(surface_);
}

}  // namespace w16::wayland
