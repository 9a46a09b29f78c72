// One of the program's top-level windows as a Wayland surface of its own:
// a dialog is an xdg toplevel with its caption as title, its owner's
// toplevel as parent and one size (min = max); a menu is an xdg popup
// placed on its owner where the program placed it. The surface shows the
// window's rectangle of the emulated screen, frame and caption included:
// the program draws its own title bar, so the compositor is asked to draw
// none, and each window shows one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/backend.h"
#include "core/screen.h"
#include "display/wayland/wayland_buffers.h"
#include "display/wayland/wayland_client.h"

struct wl_seat;
struct wl_surface;
struct xdg_popup;
struct xdg_surface;
struct xdg_toplevel;
struct zxdg_toplevel_decoration_v1;

namespace w16::wayland {

class DeskWindow {
 public:
  // Makes the surface for t and waits for the compositor's first
  // configure; owner: the window it belongs to (a popup's parent, a
  // toplevel's parent), or null. scale: buffer pixels a surface unit.
  DeskWindow(Client& client, const TopLevelWindow& t, DeskWindow* owner, int scale);
  ~DeskWindow();
  DeskWindow(const DeskWindow&) = delete;
  DeskWindow& operator=(const DeskWindow&) = delete;

  // False when the compositor would not give the window a role.
  bool ok() const { return surface_ && configured_; }
  // Asks the compositor to let the user move the toplevel, the input of
  // that serial asking for it; false for a popup.
  bool Move(wl_seat* seat, uint32_t serial);
  // Follows the emulated window's caption and owner; false when its size or
  // place changed as a window of this role cannot follow (made again then).
  bool Update(const TopLevelWindow& t, DeskWindow* owner);

  // Converts these parts of the screen (screen pixels, the window's own:
  // own_parts.h), through lut at depth 8, into the window's image; Commit
  // shows it. What the image holds elsewhere stays, in both buffers.
  void Show(const Screen& screen, const uint32_t* lut, const std::vector<DirtyRect>& parts);
  // Its own parts have been shown once (a new window takes all of them).
  bool converted() const { return converted_; }
  // Shows the image in a buffer the compositor gave back, if it changed.
  void Commit();

  wl_surface* surface() const { return surface_; }
  // The window a popup stands on; null for a toplevel.
  const DeskWindow* parent() const { return owner_; }
  const TopLevelWindow& emulated() const { return shown_; }
  // The user asked to close it (the compositor's close), or the compositor
  // took a popup down.
  bool closeAsked() const { return closeAsked_; }
  void CloseHandled() { closeAsked_ = false; }
  // A screen point for a point of the surface (surface units).
  int ScreenX(double x) const { return shown_.left + static_cast<int>(x); }
  int ScreenY(double y) const { return shown_.top + static_cast<int>(y); }

  // Listener entry points.
  void XdgConfigure(uint32_t serial);
  void Closed() { closeAsked_ = true; }

 private:
  int width() const { return shown_.right - shown_.left; }
  int height() const { return shown_.bottom - shown_.top; }
  void MakeToplevel(DeskWindow* owner);
  void MakePopup(DeskWindow* owner);

  Client& client_;
  TopLevelWindow shown_;
  DeskWindow* owner_ = nullptr;  // a popup's parent, taken down after it
  int scale_ = 1;
  wl_surface* surface_ = nullptr;
  xdg_surface* xdgSurface_ = nullptr;
  xdg_toplevel* toplevel_ = nullptr;
  xdg_popup* popup_ = nullptr;
  zxdg_toplevel_decoration_v1* decoration_ = nullptr;
  Buffers buffers_;
  std::vector<uint32_t> image_;  // width x height x scale^2, as the buffers take it
  std::vector<DirtyRect> shownAreas_;
  bool configured_ = false;
  std::vector<DirtyRect> unshown_;  // parts of the image changed since the last commit
  bool converted_ = false;          // the image holds the window's own parts once
  bool closeAsked_ = false;
};

}  // namespace w16::wayland
