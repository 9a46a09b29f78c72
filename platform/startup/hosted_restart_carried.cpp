// What a hosted run that starts again carries over (hosted_restart.h); in
// every build, since the run asks for it whether or not it can start again.
#include <algorithm>
#include <cstdint>

#include "startup/hosted_restart.h"

namespace w16 {

std::vector<std::string> CarriedSettings(std::optional<uint32_t> runMs,
                                         std::optional<int32_t> epoch, uint32_t nowMs) {
  std::vector<std::string> carried;
  // At least a millisecond: a limit already reached ends the new run at once.
  // W16_RUN takes at most nine digits: a limit of 11 days or more is given
  // in seconds (the part of a second lost is nothing beside it).
  if (runMs) {
    uint32_t left = *runMs > nowMs ? *runMs - nowMs : 1;
    carried.push_back("W16_RUN=" + (left < 1'000'000'000 ? std::to_string(left) + "ms"
                                                         : std::to_string(left / 1000) + "s"));
  }
  // time() is 32 bits: it stops at its last second rather than wrap.
  if (epoch) {
    int64_t at = std::min<int64_t>(int64_t{*epoch} + nowMs / 1000, INT32_MAX);
    carried.push_back("W16_EPOCH=" + std::to_string(at));
  }
  return carried;
}

}  // namespace w16
