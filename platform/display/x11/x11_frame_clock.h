// The X11 backend's clock: the microseconds since it opened, when the next
// frame may be shown, and when the connection was last read (PollInput
// reads it only a few times a frame: each read is a system call).
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace w16::x11 {

class FrameClock {
 public:
  using Clock = std::chrono::steady_clock;

  void Start() { start_ = Clock::now(); }
  int64_t NowMicros() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start_).count();
  }
  uint32_t NowMs() const { return static_cast<uint32_t>(NowMicros() / 1000); }

  // A frame was shown now; the next may come interval microseconds on.
  void FrameShown(int64_t interval) { nextFrameMicros_ = NowMicros() + interval; }
  // The time (ms) of the next frame, now at the earliest.
  uint32_t NextFrameTime(uint32_t now) const {
    return std::max(now, static_cast<uint32_t>((nextFrameMicros_ + 999) / 1000));
  }

  void ConnectionRead() { lastRead_ = Clock::now(); }
  bool ReadWithin(std::chrono::milliseconds span) const { return Clock::now() - lastRead_ < span; }

 private:
  Clock::time_point start_ = Clock::now();
  int64_t nextFrameMicros_ = 0;
  Clock::time_point lastRead_;
};

}  // namespace w16::x11
