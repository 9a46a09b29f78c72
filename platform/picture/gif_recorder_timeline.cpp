/*
 * Turns times in milliseconds into GIF delays: each time becomes a rounded position since Start,
 * and a delay is the distance from the pending frame's position.
 */
#include "picture/gif_recorder_timeline.h"

#include <algorithm>

namespace w16 {

void GifTimeline::Start(uint32_t timeMs) {
  startMs_ = latestMs_ = timeMs;
  pendingStart_ = 0;
}

uint64_t GifTimeline::Position(uint32_t timeMs) {
  latestMs_ = std::max(latestMs_, timeMs);  // a clock never runs backwards here
  return (uint64_t(latestMs_ - startMs_) + 5) / 10;
}

bool GifTimeline::Advance(uint32_t timeMs, uint32_t* delayCs) {
  uint64_t at = Position(timeMs);
  // After Start(0), 14 ms is position 1 and merges; 25 ms is position 3 and yields delay 3.
  if (at - pendingStart_ < kShortestDelay) return false;
  *delayCs = uint32_t(at - pendingStart_);
  pendingStart_ = at;
  return true;
}

uint32_t GifTimeline::Finish(uint32_t endTimeMs) {
  uint64_t at = Position(endTimeMs);
  return uint32_t(std::max<uint64_t>(at - pendingStart_, kShortestDelay));
}

}  // namespace w16
