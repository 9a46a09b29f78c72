// When each frame of a recording starts and how long it shows. GIF delays
// count hundredths of a second, so frame boundaries are kept as rounded
// positions on one timeline from the first frame: the rounding never piles up
// and the delays add up to the recording's length. Viewers show delays under
// 2/100 s far too slowly, so frames closer than that are merged, the later
// one winning.
#pragma once

#include <cstdint>

namespace w16 {

class GifTimeline {
 public:
  static constexpr uint32_t kShortestDelay = 2;  // hundredths of a second

  void Start(uint32_t timeMs);
  // A new frame arrives at timeMs. Returns true, with the pending frame's
  // delay, when the pending frame is to be written; false when the new frame
  // replaces it instead.
  bool Advance(uint32_t timeMs, uint32_t* delayCs);
  // The delay of the last frame when the recording ends at endTimeMs.
  uint32_t Finish(uint32_t endTimeMs);

 private:
  uint64_t Position(uint32_t timeMs);

  uint32_t startMs_ = 0;
  uint32_t latestMs_ = 0;
  uint64_t pendingStart_ = 0;  // hundredths since the first frame
};

}  // namespace w16
