/*
 * Tracks one held key, with code_ 0 meaning none, and the time at_ of its next repeat.
 */
#include "display/wayland/wayland_key_repeat.h"

#include "core/backend.h"

namespace w16::wayland {

void KeyRepeat::SetRate(int32_t rate, int32_t delay) {
  rate_ = rate > 0 ? rate : 0;
  delay_ = delay > 0 ? delay : 0;
  if (rate_ == 0) code_ = 0;
}

void KeyRepeat::Pressed(uint32_t code, bool repeats, uint32_t now) {
  if (!repeats || rate_ == 0) return;
  code_ = code;
  at_ = now + static_cast<uint32_t>(delay_);
}

void KeyRepeat::Released(uint32_t code) {
  if (code == code_) code_ = 0;
}

uint32_t KeyRepeat::Next() const { return code_ ? at_ : kForever; }

uint32_t KeyRepeat::Due(uint32_t now) {
  // The signed difference keeps the order right when the millisecond clock wraps.
  if (!code_ || static_cast<int32_t>(now - at_) < 0) return 0;
  auto period = static_cast<uint32_t>(1000 / rate_);
  if (period == 0) period = 1;
  at_ += period;
  // At rate 25 the period is 40: due at 600 but asked at 700, the next is 740, not 640.
  if (static_cast<int32_t>(now - at_) >= 0) at_ = now + period;
  return code_;
}

}  // namespace w16::wayland
