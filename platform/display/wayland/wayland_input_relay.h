// Input over a secondary output, passed to the primary copy. Each output
// shows its own copy of the saver, and the pointer over one surface reaches
// only that surface's client (Wayland has no pointer grab), so the secondary
// copies send what the pointer did to the primary copy, which takes it as its
// own: moving the mouse anywhere ends the saver. Keys too: where each copy is
// a full-screen toplevel (no layer shell), the compositor gives the keyboard
// to the copy it activates (the one mapped last, or clicked), and the copies
// cannot refuse it, so whichever copy has the keyboard, the primary copy gets
// the keys and the password prompt there takes them. The copies are children
// of one parent; the socket is named after it (an abstract Unix socket, gone
// with the last copy).
#pragma once

#include <sys/types.h>

#include <cstdint>

namespace w16::wayland {

struct RelayedInput {
  enum Kind : uint8_t { kMove, kButtonDown, kButtonUp, kKeyDown, kKeyUp };
  uint8_t kind = kMove;
  uint8_t button = 0;      // 0 left, 1 right, 2 middle
  int16_t dx = 0, dy = 0;  // how far it moved (kMove)
  uint16_t vk = 0;         // the virtual key (kKeyDown, kKeyUp)
  uint8_t ch = 0;          // the code page 1252 character it types (kKeyDown), or 0
};

class InputRelay {
 public:
  InputRelay() = default;
  ~InputRelay();
  InputRelay(const InputRelay&) = delete;
  InputRelay& operator=(const InputRelay&) = delete;

  // The primary copy's end; false when it cannot be had.
  bool Listen(pid_t parent);
  // A secondary copy's end, sending to its parent's primary copy.
  bool Open();
  int fd() const { return fd_; }
  // The next relayed input; false when none waits.
  bool Receive(RelayedInput* input);
  void Send(const RelayedInput& input);

 private:
  int fd_ = -1;
};

}  // namespace w16::wayland
