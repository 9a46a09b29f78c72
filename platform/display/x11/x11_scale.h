// How many display pixels one emulated pixel takes (each way). The screen is
// shown in whole-number multiples so pixels stay sharp squares: 1 below
// 2560 display pixels across, 2 up to 5119 (4K), 3 up to 7679, and so on,
// counted on the monitor the screen is shown on, never the whole desktop.
// The W16_SCALE environment variable (a whole number, 1 to 16) overrides the
// automatic choice. No scale leaves a side of the emulated screen empty: on
// an area narrower or lower than the scale, the scale is that side.
#pragma once

#include <string>

#include "core/display_settings.h"

namespace w16::x11 {

constexpr int kMaxScale = kMaxDisplayScale;

int AutoScale(int displayWidth);
// requested > 0 wins; else env (W16_SCALE's value, may be null); else
// automatic; then at most the area's shorter side (at least 1). False with a
// message when env is not a valid scale.
bool ResolveScale(int requested, const char* env, int areaWidth, int areaHeight, int* scale,
                  std::string* error);

}  // namespace w16::x11
