/*
 * Turns the seat's pointer and keyboard events into InputEvents for one surface and hands them to
 * sink_. The listener tables get the Input as their data pointer and forward to its methods. Enter
 * and leave events set pointerIn_ and keyboardIn_; motion, buttons and keys are dropped while
 * their flag is off. Keys also need the xkb state that Keymap builds and Modifiers keeps current.
 * KeyEvent translates a keycode both for real presses and for the repeats that Repeat takes from
 * repeat_.
 */
#include "display/wayland/wayland_input.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <utility>

#include "core/backend.h"
#include "display/x11/x11_keys.h"

namespace w16::wayland {

namespace {

Input* Of(void* data) { return static_cast<Input*>(data); }

// libwayland aborts the client when an event arrives whose handler is null, so the scroll events,
// which are not used here, still get empty handlers.
const wl_pointer_listener kPointerListener = {
    .enter = [](void* d, wl_pointer*, uint32_t serial, wl_surface* s, wl_fixed_t x,
                wl_fixed_t y) { Of(d)->PointerEnter(serial, s, x, y); },
    .leave = [](void* d, wl_pointer*, uint32_t, wl_surface* s) { Of(d)->PointerLeave(s); },
    .motion = [](void* d, wl_pointer*, uint32_t, wl_fixed_t x,
                 wl_fixed_t y) { Of(d)->PointerMotion(x, y); },
    .button = [](void* d, wl_pointer*, uint32_t, uint32_t, uint32_t button,
                 uint32_t state) { Of(d)->PointerButton(button, state); },
    .axis = [](void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {},
    .frame = [](void*, wl_pointer*) {},
    .axis_source = [](void*, wl_pointer*, uint32_t) {},
    .axis_stop = [](void*, wl_pointer*, uint32_t, uint32_t) {},
    .axis_discrete = [](void*, wl_pointer*, uint32_t, int32_t) {},
    .axis_value120 = [](void*, wl_pointer*, uint32_t, int32_t) {},
};

const wl_keyboard_listener kKeyboardListener = {
    .keymap = [](void* d, wl_keyboard*, uint32_t format, int32_t fd,
                 uint32_t size) { Of(d)->Keymap(format, fd, size); },
    .enter = [](void* d, wl_keyboard*, uint32_t, wl_surface* s,
                wl_array*) { Of(d)->KeyboardEnter(s); },
    .leave = [](void* d, wl_keyboard*, uint32_t, wl_surface* s) { Of(d)->KeyboardLeave(s); },
    .key = [](void* d, wl_keyboard*, uint32_t, uint32_t, uint32_t key,
              uint32_t state) { Of(d)->Key(key, state); },
    .modifiers = [](void* d, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched,
                    uint32_t locked,
                    uint32_t group) { Of(d)->Modifiers(depressed, latched, locked, group); },
    .repeat_info = [](void* d, wl_keyboard*, int32_t rate,
                      int32_t delay) { Of(d)->RepeatInfo(rate, delay); },
};

}  // namespace

Input::Input(Client& client, Sink sink, std::function<uint32_t()> now)
    : client_(client), sink_(std::move(sink)), now_(std::move(now)), pointerImage_(client) {
  xkb_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  client_.onSeatCapabilities = [this](uint32_t caps) { Capabilities(caps); };
  // If the seat has told nothing yet, this is 0 and creates nothing; the callback does it later.
  // Repeating the same bits changes nothing, since an existing pointer_ or keyboard_ is kept.
  Capabilities(client_.seatCapabilities);
}

Input::~Input() {
  // The callback captures this, so it must not stay in the client, which has to outlive the Input.
  client_.onSeatCapabilities = nullptr;
  if (pointer_) wl_pointer_destroy(pointer_);
  if (keyboard_) wl_keyboard_destroy(keyboard_);
  if (state_) xkb_state_unref(state_);
  if (keymap_) xkb_keymap_unref(keymap_);
  if (xkb_) xkb_context_unref(xkb_);
}

void Input::SetSurface(wl_surface* surface, double scaleX, double scaleY) {
  surface_ = surface;
  scaleX_ = scaleX;
  scaleY_ = scaleY;
}

void Input::Capabilities(uint32_t caps) {
  if (!client_.seat) return;
  if ((caps & WL_SEAT_CAPABILITY_POINTER) && !pointer_) {
    pointer_ = wl_seat_get_pointer(client_.seat);
    wl_pointer_add_listener(pointer_, &kPointerListener, this);
  }
  if ((caps & WL_SEAT_CAPABILITY_KEYBOARD) && !keyboard_) {
    keyboard_ = wl_seat_get_keyboard(client_.seat);
    wl_keyboard_add_listener(keyboard_, &kKeyboardListener, this);
  }
}

void Input::PointerEnter(uint32_t serial, wl_surface* surface, int32_t x, int32_t y) {
  // Set before PointerMotion is called below, which drops the position while the flag is off. That
  // call gives x_ and y_ a value from this enter, so a click without any motion still reports the
  // right place.
  pointerIn_ = surface == surface_;
  if (!pointerIn_) return;
  pointerImage_.Entered(pointer_, serial);
  PointerMotion(x, y);
}

void Input::PointerLeave(wl_surface* surface) {
  if (surface == surface_) pointerIn_ = false;
}

void Input::PointerMotion(int32_t x, int32_t y) {
  if (!pointerIn_) return;
  // The protocol's fixed-point numbers count 1/256 of a surface unit: 2560 is 10.0, which at a
  // scaleX_ of 1.5 becomes pixel 15. Fractions are cut off.
  x_ = static_cast<int16_t>(wl_fixed_to_double(x) * scaleX_);
  y_ = static_cast<int16_t>(wl_fixed_to_double(y) * scaleY_);
  sink_(InputEvent{.kind = InputEvent::Kind::MouseMove, .x = x_, .y = y_});
}

void Input::PointerButton(uint32_t button, uint32_t state) {
  if (!pointerIn_) return;
  uint8_t which;
  switch (button) {
    case BTN_LEFT:
      which = 0;
      break;
    case BTN_RIGHT:
      which = 1;
      break;
    case BTN_MIDDLE:
      which = 2;
      break;
    default:
      return;
  }
  bool down = state == WL_POINTER_BUTTON_STATE_PRESSED;
  sink_(InputEvent{.kind = down ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp,
                   .x = x_,
                   .y = y_,
                   .button = which});
}

void Input::Keymap(uint32_t format, int fd, uint32_t size) {
  if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || !xkb_) {
    close(fd);
    return;
  }
  // The size counts the text's closing zero byte, hence size - 1 below. The mapping is private
  // because newer wl_keyboard versions require it, and it outlasts the closed descriptor. A size
  // of 0 makes mmap fail, so size - 1 cannot wrap.
  void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  close(fd);
  if (text == MAP_FAILED) return;
  xkb_keymap* keymap =
      xkb_keymap_new_from_buffer(xkb_, static_cast<const char*>(text), size - 1,
                                 XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
  munmap(text, size);
  // A keymap that does not compile leaves the former keymap and state in use.
  if (!keymap) return;
  if (state_) xkb_state_unref(state_);
  if (keymap_) xkb_keymap_unref(keymap_);
  keymap_ = keymap;
  state_ = xkb_state_new(keymap_);
}

void Input::KeyboardEnter(wl_surface* surface) { keyboardIn_ = surface == surface_; }

void Input::KeyboardLeave(wl_surface* surface) {
  // Key repeat stops with the focus, since the release of a held key would go to another surface
  // and never end it.
  if (surface != surface_) return;
  keyboardIn_ = false;
  repeat_.Stop();
}

// Fills *event only when it returns true. Two symbols are looked up: typed, under the current
// modifiers, gives the character, and base, the unshifted one, gives the virtual key. Shift with
// the A key thus has the virtual key of a and the character A.
bool Input::KeyEvent(uint32_t code, bool down, InputEvent* event) const {
  xkb_keysym_t typed = xkb_state_key_get_one_sym(state_, code);
  char text[8] = {};
  int length = xkb_state_key_get_utf8(state_, code, text, sizeof text);
  // The returned length is what the text needs, even if it was cut to fit; 8 or more means it is
  // incomplete, so it counts as no text.
  if (length >= static_cast<int>(sizeof text)) length = 0;
  const xkb_keysym_t* syms = nullptr;
  int count = xkb_keymap_key_get_syms_by_level(keymap_, code,
                                               xkb_state_key_get_layout(state_, code), 0, &syms);
  xkb_keysym_t base = count > 0 ? syms[0] : XKB_KEY_NoSymbol;
  // The key's own symbol, except on the keypad, where NumLock decides.
  bool keypad = base >= XKB_KEY_KP_Space && base <= XKB_KEY_KP_Equal;
  // Example: keypad 7 has KP_Home as its base; with NumLock on, typed is KP_7 and is taken
  // instead. A key without a base symbol also falls back to typed.
  xkb_keysym_t forVk =
      (base == XKB_KEY_NoSymbol || keypad) && typed != XKB_KEY_NoSymbol ? typed : base;
  InputEvent e{.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp};
  // Keysyms are the same numbers under xkbcommon as under X11.
  e.vk = x11::VirtualKeyOf(forVk);
  uint8_t ch = x11::Cp1252Of(typed, text, length);
  if (e.vk == 0 && ch == 0) return false;
  // A release carries no character, but a key that only has a character still gets its release
  // reported, with vk 0.
  e.ch = down ? ch : 0;
  *event = e;
  return true;
}

void Input::Key(uint32_t key, uint32_t state) {
  if (!keyboardIn_ || !state_) return;
  uint32_t code = key + 8;  // evdev code to xkb keycode
  bool down = state == WL_KEYBOARD_KEY_STATE_PRESSED;
  InputEvent e;
  bool known = KeyEvent(code, down, &e);
  // The repeat state follows the key even when it has no translation; Repeat translates again and
  // then sends nothing.
  if (down)
    repeat_.Pressed(code, xkb_keymap_key_repeats(keymap_, code) != 0, now_());
  else
    repeat_.Released(code);
  if (known) sink_(e);
}

void Input::Modifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group) {
  // The compositor sends one effective group, which is passed as the locked layout; the depressed
  // and latched layouts stay 0.
  if (state_) xkb_state_update_mask(state_, depressed, latched, locked, 0, 0, group);
}

void Input::RepeatInfo(int32_t rate, int32_t delay) { repeat_.SetRate(rate, delay); }

uint32_t Input::NextRepeat() const { return repeat_.Next(); }

void Input::Repeat(uint32_t now) {
  uint32_t code = repeat_.Due(now);
  InputEvent e;
  // Translated anew for each repeat, so a Shift pressed while the key is held changes the
  // character repeated.
  if (code && state_ && KeyEvent(code, true, &e)) sink_(e);
}

}  // namespace w16::wayland
