/*
 * Loads the theme's arrow into a surface of its own on first need and sets it, or no image, at
 * each pointer enter. A change by Hide or SetScale therefore shows from the next enter on.
 */
#include "display/wayland/wayland_pointer_image.h"

#include <wayland-client.h>
#include <wayland-cursor.h>

#include <cstdlib>

#include "display/wayland/wayland_client.h"

namespace w16::wayland {

namespace {

constexpr int kDefaultSize = 24;  // pixels, what the themes are drawn for at scale 1

int ThemeSize() {
  const char* size = std::getenv("XCURSOR_SIZE");
  int n = size ? std::atoi(size) : 0;
  // Text that is no number gives 0 and, like sizes above 256, falls back to the default.
  return n > 0 && n <= 256 ? n : kDefaultSize;
}

}  // namespace

PointerImage::~PointerImage() {
  if (surface_) wl_surface_destroy(surface_);
  if (theme_) wl_cursor_theme_destroy(theme_);
}

void PointerImage::SetScale(int scale) {
  if (scale == scale_) return;
  scale_ = scale;
  // Loaded again at the new size when next wanted.
  if (theme_) wl_cursor_theme_destroy(theme_);
  theme_ = nullptr;
  tried_ = false;
}

bool PointerImage::Load() {
  if (tried_) return theme_ != nullptr;
  // Set before loading, so a failure is not tried again on each enter until SetScale changes the
  // scale.
  tried_ = true;
  theme_ = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), ThemeSize() * scale_, client_.shm);
  if (!theme_) return false;
  wl_cursor* arrow = wl_cursor_theme_get_cursor(theme_, "left_ptr");
  if (!arrow) arrow = wl_cursor_theme_get_cursor(theme_, "default");
  if (!arrow || arrow->image_count == 0) {
    wl_cursor_theme_destroy(theme_);
    theme_ = nullptr;
    return false;
  }
  wl_cursor_image* image = arrow->images[0];
  if (!surface_) surface_ = wl_compositor_create_surface(client_.compositor);
  wl_surface_set_buffer_scale(surface_, scale_);
  // The buffer belongs to the theme and must not be destroyed here.
  wl_surface_attach(surface_, wl_cursor_image_get_buffer(image), 0, 0);
  wl_surface_damage_buffer(surface_, 0, 0, static_cast<int32_t>(image->width),
                           static_cast<int32_t>(image->height));
  wl_surface_commit(surface_);
  // The image is in buffer pixels: a hotspot at 8 with scale 2 is 4 surface units.
  hotspotX_ = static_cast<int>(image->hotspot_x) / scale_;
  hotspotY_ = static_cast<int>(image->hotspot_y) / scale_;
  return true;
}

void PointerImage::Entered(wl_pointer* pointer, uint32_t serial) {
  if (hidden_ || !Load()) {
    wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);
    return;
  }
  wl_pointer_set_cursor(pointer, serial, surface_, hotspotX_, hotspotY_);
}

}  // namespace w16::wayland
