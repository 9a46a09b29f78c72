#include "display/x11/x11_scale.h"

#include <algorithm>

namespace w16::x11 {

// Integer division steps the factor up: 3840 / 2560 + 1 is 2, and from 38400 on it stays 16.
int AutoScale(int displayWidth) { return std::clamp(displayWidth / 2560 + 1, 1, kMaxScale); }

bool ResolveScale(int requested, const char* env, int areaWidth, int areaHeight, int* scale,
                  std::string* error) {
  int chosen = std::min(requested, kMaxScale);
  if (chosen <= 0) {
    if (!ParseScaleSetting(env, &chosen, error)) return false;
    if (chosen == 0) chosen = AutoScale(areaWidth);
  }
  *scale = std::clamp(std::min(areaWidth, areaHeight), 1, chosen);
  return true;
}

}  // namespace w16::x11
