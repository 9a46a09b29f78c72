// Key repeat, which a Wayland client makes itself: the compositor sends one
// press and one release however long a key is held, and says at what rate
// and after what delay a held key repeats (repeat_info). The last key pressed
// that repeats is the one that does, until it is released.
#pragma once

#include <cstdint>

namespace w16::wayland {

class KeyRepeat {
 public:
  // Repeats a second (0: none) and ms before the first.
  void SetRate(int32_t rate, int32_t delay);
  // A key went down at now; repeats: whether the keymap lets it repeat.
  void Pressed(uint32_t code, bool repeats, uint32_t now);
  void Released(uint32_t code);
  void Stop() { code_ = 0; }
  // When the next repeat falls due (UINT32_MAX: none).
  uint32_t Next() const;
  // The key to repeat when one fell due by now, else 0. A late repeat is one
  // repeat, never a backlog.
  uint32_t Due(uint32_t now);

 private:
  int32_t rate_ = 25, delay_ = 600;  // until the compositor says
  uint32_t code_ = 0;
  uint32_t at_ = 0;
};

}  // namespace w16::wayland
