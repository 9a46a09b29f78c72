// A keyboard and a pointer of sway's seat that the test works, made once and
// kept for the whole test: a keyboard made and typed on at once races the
// client's binding of it, which then sees only the releases. (A seat without
// devices offers its clients no pointer and no keyboard at all.)
#pragma once

#include <string>
#include <vector>

struct wl_display;
struct wl_registry;
struct wl_seat;
struct zwp_virtual_keyboard_manager_v1;
struct zwp_virtual_keyboard_v1;
struct zwlr_virtual_pointer_manager_v1;
struct zwlr_virtual_pointer_v1;

namespace w16::testing {

class VirtualInput {
 public:
  VirtualInput() = default;
  ~VirtualInput();
  VirtualInput(const VirtualInput&) = delete;
  VirtualInput& operator=(const VirtualInput&) = delete;

  // Connects with this environment's WAYLAND_DISPLAY and XDG_RUNTIME_DIR
  // ("NAME=value" each) and gives the keyboard a US keymap. The pointer
  // moves over a layout of width x height.
  bool Connect(const std::vector<std::string>& environment, int width, int height,
               std::string* error);
  // Moves the pointer to x, y of the layout.
  void MoveTo(int x, int y);
  // Presses and releases the left button.
  void Click();
  // Presses the left button where the pointer is, moves it to x, y of the
  // layout and releases it there.
  void Drag(int toX, int toY);
  // Presses and releases the key of each character (a-z, 0-9, space) or, in
  // braces, of a name: {Return}, {Escape}, {F1}, with Shift or Alt held:
  // {Shift+Tab}, {Alt+p}.
  void Type(const std::string& keys);
  // Presses, or releases, the key of one character (as Type names them),
  // for a key held while the test looks at what its press drew.
  void KeyDown(char key);
  void KeyUp(char key);

  // The registry's entry point.
  void Global(wl_seat* seat, zwp_virtual_keyboard_manager_v1* keyboards,
              zwlr_virtual_pointer_manager_v1* pointers);
  wl_display* display() const { return display_; }

 private:
  void Press(unsigned code);
  void PressNamed(std::string name);
  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_seat* seat_ = nullptr;
  zwp_virtual_keyboard_manager_v1* manager_ = nullptr;
  zwp_virtual_keyboard_v1* keyboard_ = nullptr;
  zwlr_virtual_pointer_manager_v1* pointers_ = nullptr;
  zwlr_virtual_pointer_v1* pointer_ = nullptr;
  int width_ = 0, height_ = 0;
  unsigned time_ = 1;
};

}  // namespace w16::testing
