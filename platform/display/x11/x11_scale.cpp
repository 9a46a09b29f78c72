/*
 * Picks the whole-number enlargement factor, taking an explicit request first, then the
 * environment text, then the display width.
 */
#include "display/x11/x11_scale.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "core/quoted.h"

namespace w16::x11 {

// Integer division steps the factor up: 3840 / 2560 + 1 is 2, and from 38400 on it stays 16.
int AutoScale(int displayWidth) { return std::clamp(displayWidth / 2560 + 1, 1, kMaxScale); }

bool ResolveScale(int requested, const char* env, int displayWidth, int* scale,
                  std::string* error) {
  if (requested > 0) {
    *scale = std::min(requested, kMaxScale);
    return true;
  }
  if (env && *env) {
    int value = 0;
    const char* end = env + std::strlen(env);
    auto [ptr, ec] = std::from_chars(env, end, value);
    // from_chars accepts "2x" as 2, so ptr must also have reached the end.
    if (ec != std::errc{} || ptr != end || value < 1 || value > kMaxScale) {
      if (error) {
        *error = "W16_SCALE must be a whole number from 1 to " + std::to_string(kMaxScale) +
                 ", not " + Quoted(env);
      }
      return false;
    }
    *scale = value;
    return true;
  }
  *scale = AutoScale(displayWidth);
  return true;
}

}  // namespace w16::x11
