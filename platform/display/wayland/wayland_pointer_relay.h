// Pointer input over a secondary output, passed to the primary copy. Each
// output shows its own copy of the saver, and the pointer over one surface
// reaches only that surface's client (Wayland has no pointer grab), so the
// secondary copies send what the pointer did to the primary copy, which takes
// it as its own: moving the mouse anywhere ends the saver. The copies are
// children of one parent; the socket is named after it (an abstract Unix
// socket, gone with the last copy).
#pragma once

#include <sys/types.h>

#include <cstdint>

namespace w16::wayland {

struct RelayedPointer {
  enum Kind : uint8_t { kMove, kButtonDown, kButtonUp };
  uint8_t kind = kMove;
  uint8_t button = 0;      // 0 left, 1 right, 2 middle
  int16_t dx = 0, dy = 0;  // how far it moved (kMove)
};

class PointerRelay {
 public:
  PointerRelay() = default;
  ~PointerRelay();
  PointerRelay(const PointerRelay&) = delete;
  PointerRelay& operator=(const PointerRelay&) = delete;

  // The primary copy's end; false when it cannot be had.
  bool Listen(pid_t parent);
  // A secondary copy's end, sending to its parent's primary copy.
  bool Open();
  int fd() const { return fd_; }
  // The next relayed input; false when none waits.
  bool Receive(RelayedPointer* input);
  void Send(const RelayedPointer& input);

 private:
  int fd_ = -1;
};

}  // namespace w16::wayland
