// W16_SCALE and W16_COLORMAP: how a display shows the emulated screen.
// Startup reads them before the program starts, on every display (headless
// and in a page too, where they change nothing), so that a bad value stops
// any run with exit status 2; a backend that uses them reads them the same
// way here.
#pragma once

#include <string>

namespace w16 {

constexpr int kMaxDisplayScale = 16;

// W16_SCALE's value: a whole number from 1 to kMaxDisplayScale, or null or
// empty for the automatic scale (*scale 0). False with a message otherwise.
bool ParseScaleSetting(const char* text, int* scale, std::string* error);

// W16_COLORMAP's value: null, empty or "auto" allow a writable colormap,
// "off" does not. False with a message otherwise.
bool ParseColormapSetting(const char* text, bool* allowed, std::string* error);

}  // namespace w16
