// The seat's pointer and keyboard on the backend's surface, as the
// platform's input events: pointer positions in screen pixels, keys through
// xkbcommon as virtual keys and code page 1252 characters. Key repeat is
// made here, at the rate and delay the compositor's repeat_info gives: a
// Wayland compositor sends one press and one release however long the key
// is held.
#pragma once

#include <cstdint>
#include <functional>

#include "core/input_event.h"
#include "display/wayland/wayland_client.h"
#include "display/wayland/wayland_key_repeat.h"
#include "display/wayland/wayland_pointer_image.h"

struct wl_keyboard;
struct wl_pointer;
struct wl_seat;
struct wl_surface;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace w16::wayland {

class Input {
 public:
  using Sink = std::function<void(const InputEvent&)>;
  // now: the backend's clock (ms), for key repeat.
  Input(Client& client, Sink sink, std::function<uint32_t()> now);
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // The surface whose input counts, and screen pixels per surface unit.
  void SetSurface(wl_surface* surface, double scaleX, double scaleY);
  // Hides the pointer over the surface (the saver shows no cursor); else
  // it is an arrow.
  void HideCursor(bool hide) { pointerImage_.Hide(hide); }
  // Buffer pixels a surface unit, for the arrow's image.
  void SetCursorScale(int scale) { pointerImage_.SetScale(scale); }
  // When the next repeat of a held key falls due (kForever: none).
  uint32_t NextRepeat() const;
  // Delivers the repeats that fell due by now.
  void Repeat(uint32_t now);

  // Listener entry points (wayland_input.cpp).
  void Capabilities(uint32_t caps);
  void PointerEnter(uint32_t serial, wl_surface* surface, int32_t x, int32_t y);
  void PointerLeave(wl_surface* surface);
  void PointerMotion(int32_t x, int32_t y);
  void PointerButton(uint32_t button, uint32_t state);
  void Keymap(uint32_t format, int fd, uint32_t size);
  void KeyboardEnter(wl_surface* surface);
  void KeyboardLeave(wl_surface* surface);
  void Key(uint32_t key, uint32_t state);
  void Modifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group);
  void RepeatInfo(int32_t rate, int32_t delay);

 private:
  bool KeyEvent(uint32_t code, bool down, InputEvent* event) const;

  Client& client_;
  Sink sink_;
  std::function<uint32_t()> now_;
  wl_pointer* pointer_ = nullptr;
  wl_keyboard* keyboard_ = nullptr;
  wl_surface* surface_ = nullptr;
  double scaleX_ = 1, scaleY_ = 1;
  PointerImage pointerImage_;
  bool pointerIn_ = false, keyboardIn_ = false;
  int16_t x_ = 0, y_ = 0;
  xkb_context* xkb_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* state_ = nullptr;
  KeyRepeat repeat_;
};

}  // namespace w16::wayland
