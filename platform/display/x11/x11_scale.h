// How many display pixels one emulated pixel takes (each way). The screen is
// shown in whole-number multiples so pixels stay sharp squares: 1 below
// 2560 display pixels across, 2 up to 5119 (4K), 3 up to 7679, and so on.
// The W16_SCALE environment variable (a whole number, 1 to 16) overrides the
// automatic choice.
#pragma once

#include <string>

namespace w16::x11 {

constexpr int kMaxScale = 16;

int AutoScale(int displayWidth);
// requested > 0 wins; else env (W16_SCALE's value, may be null); else
// automatic. False with a message when env is not a valid scale.
bool ResolveScale(int requested, const char* env, int displayWidth, int* scale, std::string* error);

}  // namespace w16::x11
