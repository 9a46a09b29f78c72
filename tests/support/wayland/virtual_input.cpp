/*
 * Connects to a Wayland compositor as a client and feeds it synthetic keyboard and pointer events
 * through the virtual-keyboard and virtual-pointer protocols. Connect must succeed before any
 * input method is called, because it finds the seat through the registry callback, creates both
 * devices and uploads the keymap. Each input method then sends its requests with an increasing
 * event time and makes a display roundtrip, so the compositor has handled them when the method
 * returns. Some methods also sleep, since a roundtrip waits for the compositor but not for the
 * client that receives the input.
 */
#include "support/wayland/virtual_input.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <map>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "virtual-keyboard-unstable-v1-client.h"
#include "wlr-virtual-pointer-unstable-v1-client.h"

namespace w16::testing {

namespace {

// Runs inside Connect's first roundtrip, once for each global announced. The data pointer is the
// VirtualInput given to wl_registry_add_listener. Each match binds version 1 and passes one
// non-null pointer to Global; other interfaces are ignored.
void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t /*version*/) {
  auto* k = static_cast<VirtualInput*>(data);
  if (std::strcmp(interface, wl_seat_interface.name) == 0) {
    k->Global(static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1)),
              nullptr, nullptr);
  } else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0) {
    k->Global(nullptr,
              static_cast<zwp_virtual_keyboard_manager_v1*>(
                  wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1)),
              nullptr);
  } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
    k->Global(nullptr, nullptr,
              static_cast<zwlr_virtual_pointer_manager_v1*>(
                  wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1)));
  }
}

// The removal handler is empty but must be present, because libwayland aborts when an event
// arrives for a null listener entry.
const wl_registry_listener kRegistry = {.global = OnGlobal,
                                        .global_remove = [](void*, wl_registry*, uint32_t) {}};

// Names are matched exactly, including case, after PressNamed has stripped the modifier prefixes.
const std::map<std::string, unsigned> kNamed = {{"Return", KEY_ENTER},
                                                {"Escape", KEY_ESC},
                                                {"Tab", KEY_TAB},
                                                {"BackSpace", KEY_BACKSPACE},
                                                {"F1", KEY_F1}};

// Key codes run consecutively along a keyboard row, so a code is the row's first code plus the
// position in it: 'd' is at index 2 of "asdfghjkl", giving KEY_A + 2, which is KEY_D. The test of
// c is needed because strchr also finds the terminating NUL. Characters outside the table,
// capitals included, give 0.
unsigned CodeOf(char c) {
  static const char* rows[] = {"1234567890", "qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static const unsigned firsts[] = {KEY_1, KEY_Q, KEY_A, KEY_Z};
  for (int r = 0; r < 4; ++r)
    if (const char* at = std::strchr(rows[r], c); at && c)
      return firsts[r] + static_cast<unsigned>(at - rows[r]);
  return c == ' ' ? KEY_SPACE : 0;
}

}  // namespace

// A null argument means "not this one" and leaves that field alone. The first seat wins if several
// are announced.
void VirtualInput::Global(wl_seat* seat, zwp_virtual_keyboard_manager_v1* keyboards,
                          zwlr_virtual_pointer_manager_v1* pointers) {
  if (seat && !seat_) seat_ = seat;
  if (keyboards) manager_ = keyboards;
  if (pointers) pointers_ = pointers;
}

// Each pointer is checked, so this also cleans up after a Connect that stopped halfway. Objects go
// before the managers that made them, and the display goes last because the proxies belong to it.
VirtualInput::~VirtualInput() {
  if (pointer_) zwlr_virtual_pointer_v1_destroy(pointer_);
  if (pointers_) zwlr_virtual_pointer_manager_v1_destroy(pointers_);
  if (keyboard_) zwp_virtual_keyboard_v1_destroy(keyboard_);
  // Frees only the client-side proxy; nothing is sent to the compositor.
  if (manager_) wl_proxy_destroy(reinterpret_cast<wl_proxy*>(manager_));
  if (seat_) wl_seat_destroy(seat_);
  if (registry_) wl_registry_destroy(registry_);
  if (display_) wl_display_disconnect(display_);
}

bool VirtualInput::Connect(const std::vector<std::string>& environment, int width, int height,
                           std::string* error) {
  width_ = width;
  height_ = height;
  std::string runtime, name;
  // Both prefixes are 16 characters long, hence the same offset. If a variable occurs twice, the
  // last one counts.
  for (const std::string& e : environment) {
    if (e.rfind("XDG_RUNTIME_DIR=", 0) == 0) runtime = e.substr(16);
    if (e.rfind("WAYLAND_DISPLAY=", 0) == 0) name = e.substr(16);
  }
  // With an absolute socket path, libwayland doesn't consult the test process's own
  // XDG_RUNTIME_DIR.
  display_ = wl_display_connect((runtime + "/" + name).c_str());
  if (!display_) {
    *error = "cannot connect to the compositor";
    return false;
  }
  registry_ = wl_display_get_registry(display_);
  wl_registry_add_listener(registry_, &kRegistry, this);
  // When this returns, the initial globals have been delivered and OnGlobal has filled the fields
  // tested next.
  wl_display_roundtrip(display_);
  if (!seat_ || !manager_ || !pointers_) {
    *error = "the compositor has no seat, or no virtual keyboards or pointers";
    return false;
  }
  pointer_ = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(pointers_, seat_);
  keyboard_ = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(manager_, seat_);
  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  // Fields left null make xkbcommon use its defaults for rules and model.
  xkb_rule_names names{};
  names.layout = "us";
  xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
  char* text = keymap ? xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1) : nullptr;
  if (!text) {
    *error = "no US keymap";
    return false;
  }
  // The size sent with the keymap includes the terminating NUL.
  size_t size = std::strlen(text) + 1;
  // The protocol passes the keymap as a file descriptor, so the text goes into an anonymous memory
  // file.
  int fd = memfd_create("w16-test-keymap", MFD_CLOEXEC);
  bool written = fd >= 0 && write(fd, text, size) == static_cast<ssize_t>(size);
  std::free(text);
  xkb_keymap_unref(keymap);
  xkb_context_unref(context);
  if (!written) {
    *error = "cannot hand over the keymap";
    return false;
  }
  // The keymap has to be sent before the first key, since the protocol treats a key without a
  // keymap as an error.
  zwp_virtual_keyboard_v1_keymap(keyboard_, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                 static_cast<uint32_t>(size));
  // libwayland duplicates the descriptor when it queues the request, so this copy can be closed
  // before the flush.
  close(fd);
  wl_display_roundtrip(display_);
  return true;
}

// The time is a counter, not a clock: on a fresh object the first press carries 1 and its release
// 2. The roundtrip in between makes the compositor handle the press before the release is sent.
void VirtualInput::Press(unsigned code) {
  zwp_virtual_keyboard_v1_key(keyboard_, time_++, code, WL_KEYBOARD_KEY_STATE_PRESSED);
  wl_display_roundtrip(display_);
  zwp_virtual_keyboard_v1_key(keyboard_, time_++, code, WL_KEYBOARD_KEY_STATE_RELEASED);
  wl_display_roundtrip(display_);
  // The client reads each key before the next comes.
  std::this_thread::sleep_for(std::chrono::milliseconds(15));
}

// The position is sent as a fraction of the extent given to Connect: with a width of 640, x = 320
// means the middle. Coordinates must not be negative, because they are sent unsigned.
void VirtualInput::MoveTo(int x, int y) {
  zwlr_virtual_pointer_v1_motion_absolute(pointer_, time_++, static_cast<uint32_t>(x),
                                          static_cast<uint32_t>(y), static_cast<uint32_t>(width_),
                                          static_cast<uint32_t>(height_));
  // The frame ends a group of pointer events that belong together.
  zwlr_virtual_pointer_v1_frame(pointer_);
  wl_display_roundtrip(display_);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
}

void VirtualInput::Drag(int toX, int toY) {
  zwlr_virtual_pointer_v1_button(pointer_, time_++, BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
  zwlr_virtual_pointer_v1_frame(pointer_);
  wl_display_roundtrip(display_);
  // The client takes the press (and asks the compositor to move) first.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // The pointer jumps to the target in one motion, and MoveTo's own pause comes before the
  // release.
  MoveTo(toX, toY);
  zwlr_virtual_pointer_v1_button(pointer_, time_++, BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
  zwlr_virtual_pointer_v1_frame(pointer_);
  wl_display_roundtrip(display_);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
}

// Press and release each get their own frame and roundtrip, so they arrive as two separate steps.
void VirtualInput::Click() {
  for (auto state : {WL_POINTER_BUTTON_STATE_PRESSED, WL_POINTER_BUTTON_STATE_RELEASED}) {
    zwlr_virtual_pointer_v1_button(pointer_, time_++, BTN_LEFT, state);
    zwlr_virtual_pointer_v1_frame(pointer_);
    wl_display_roundtrip(display_);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
}

// A key by name, with the modifiers its name holds (Shift+, Alt+): a
// modifier is held as a real keyboard holds it, its own key down and up
// around the key and the modifiers said, since the seat takes a virtual
// keyboard's modifiers as it says them, not from its keys.
void VirtualInput::PressNamed(std::string name) {
  // For "Shift+Tab", held becomes 1, holding gets KEY_LEFTSHIFT and the name shrinks to "Tab".
  // Prefixes are tried once each, Shift before Alt, so a name with both must be written
  // "Shift+Alt+...", which gives a mask of 9.
  uint32_t held = 0;
  std::vector<unsigned> holding;
  for (auto [prefix, mask, key] :
       {std::tuple{"Shift+", 1u, KEY_LEFTSHIFT}, std::tuple{"Alt+", 8u, KEY_LEFTALT}}) {
    if (name.rfind(prefix, 0) == 0) {
      held |= mask;
      holding.push_back(key);
      name.erase(0, std::strlen(prefix));
    }
  }
  // One-character names go through CodeOf and longer ones through the table. A name found in
  // neither leaves 0, and then no key is pressed between the modifiers.
  unsigned code = name.size() == 1 ? CodeOf(name[0]) : 0;
  if (auto it = kNamed.find(name); it != kNamed.end()) code = it->second;
  for (unsigned key : holding)
    zwp_virtual_keyboard_v1_key(keyboard_, time_++, key, WL_KEYBOARD_KEY_STATE_PRESSED);
  if (held) zwp_virtual_keyboard_v1_modifiers(keyboard_, held, 0, 0, 0);
  if (code) Press(code);
  // The modifier state is cleared explicitly, or it would still apply to later keys.
  if (held) zwp_virtual_keyboard_v1_modifiers(keyboard_, 0, 0, 0, 0);
  for (unsigned key : holding)
    zwp_virtual_keyboard_v1_key(keyboard_, time_++, key, WL_KEYBOARD_KEY_STATE_RELEASED);
  // Press made its roundtrip before the modifiers were released, so those last requests need their
  // own.
  if (held) wl_display_roundtrip(display_);
}

// In "a{Shift+Tab}b" the brace at index 1 closes at 11, so PressNamed gets the 9 characters from
// index 2; i then stands on the closing brace and the loop goes on with 'b'. Characters without a
// key code are skipped.
void VirtualInput::Type(const std::string& keys) {
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == '{') {
      size_t end = keys.find('}', i);
      PressNamed(keys.substr(i + 1, end - i - 1));
      i = end;
    } else if (unsigned code = CodeOf(keys[i])) {
      Press(code);
    }
  }
}

// Leaves the key down until KeyUp is called with the same character. No modifiers are sent.
void VirtualInput::KeyDown(char key) {
  zwp_virtual_keyboard_v1_key(keyboard_, time_++, CodeOf(key), WL_KEYBOARD_KEY_STATE_PRESSED);
  wl_display_roundtrip(display_);
}

void VirtualInput::KeyUp(char key) {
  zwp_virtual_keyboard_v1_key(keyboard_, time_++, CodeOf(key), WL_KEYBOARD_KEY_STATE_RELEASED);
  wl_display_roundtrip(display_);
}

}  // namespace w16::testing
