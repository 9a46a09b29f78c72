// The pointer's image over the backend's surface: an ordinary arrow from the
// user's cursor theme (XCURSOR_THEME and XCURSOR_SIZE, as Wayland clients
// take them; libwayland-cursor's own arrow where no theme has one), or none
// over the full-screen saver. A client sets the image on each enter of the
// pointer: otherwise the compositor shows whatever it showed before (weston
// shows nothing at all), so a window that set none would have no pointer
// over it, or a stale one.
#pragma once

#include <cstdint>

struct wl_cursor_theme;
struct wl_pointer;
struct wl_surface;

namespace w16::wayland {

class Client;

class PointerImage {
 public:
  explicit PointerImage(Client& client) : client_(client) {}
  ~PointerImage();
  PointerImage(const PointerImage&) = delete;
  PointerImage& operator=(const PointerImage&) = delete;

  // No image over the surface (the saver).
  void Hide(bool hide) { hidden_ = hide; }
  // Buffer pixels a surface unit on the surface's output.
  void SetScale(int scale);
  // Sets the image for the enter of that serial.
  void Entered(wl_pointer* pointer, uint32_t serial);

 private:
  // The arrow in the surface, loaded the first time it is wanted; false
  // when there is none to be had.
  bool Load();

  Client& client_;
  bool hidden_ = false;
  int scale_ = 1;
  wl_cursor_theme* theme_ = nullptr;
  wl_surface* surface_ = nullptr;
  int hotspotX_ = 0, hotspotY_ = 0;  // in surface units
  bool tried_ = false;
};

}  // namespace w16::wayland
