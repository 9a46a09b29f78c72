#include "startup/settings.h"

#include <cctype>
#include <cstdlib>

#include "core/display_settings.h"
#include "core/quoted.h"
#include "display/backend_registry.h"

namespace w16 {

namespace {

// Takes one to maxDigits decimal digits and nothing else, so a sign, a space or an empty string
// fails. Callers allow at most 10 digits, which a long long holds without overflow. *out is
// written only on success.
bool Digits(const std::string& s, size_t maxDigits, long long* out) {
  if (s.empty() || s.size() > maxDigits) return false;
  long long v = 0;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    v = v * 10 + (c - '0');
  }
  *out = v;
  return true;
}

// For "640x480x8" x1 is 3 and x2 is 7. A trailing x, as in "640x480x", fails because Digits
// refuses the empty depth. Nothing is stored until every check has passed.
bool ParseScreen(const std::string& text, PlatformSettings* out) {
  size_t x1 = text.find_first_of("xX");
  if (x1 == std::string::npos) return false;
  size_t x2 = text.find_first_of("xX", x1 + 1);
  long long w, h, d = 0;
  if (!Digits(text.substr(0, x1), 5, &w)) return false;
  if (!Digits(text.substr(x1 + 1, x2 == std::string::npos ? std::string::npos : x2 - x1 - 1), 5,
              &h))
    return false;
  if (x2 != std::string::npos && !Digits(text.substr(x2 + 1), 2, &d)) return false;
  // 16-bit screen coordinates: the largest screen is 16384 pixels a side.
  if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
  if (x2 != std::string::npos && d != 8 && d != 24) return false;
  out->width = static_cast<int>(w);
  out->height = static_cast<int>(h);
  if (x2 != std::string::npos) out->depth = static_cast<int>(d);
  return true;
}

}  // namespace

bool ParseDuration(const std::string& text, uint32_t* ms) {
  size_t digits = 0;
  while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
  long long v;
  if (!Digits(text.substr(0, digits), 9, &v)) return false;
  std::string unit = text.substr(digits);
  long long factor = 0;
  if (unit.empty() || unit == "ms")
    factor = 1;
  else if (unit == "s")
    factor = 1000;
  else if (unit == "m" || unit == "min")
    factor = 60000;
  // Nine digits times 60000 still fits a long long, so the product can be checked before it is
  // narrowed: 71582m (4294920000) passes and 71583m (4294980000) fails.
  if (!factor || v * factor > 0xFFFFFFF0LL) return false;
  *ms = static_cast<uint32_t>(v * factor);
  return true;
}

bool ReadPlatformSettings(const EnvironmentLookup& get, PlatformSettings* out, std::string* error) {
  auto value = [&](const char* name) -> std::string {
    const char* v = get(name);
    return v ? v : "";
  };
  *out = PlatformSettings{};
  // A name given must be one this build has; whether its display can be
  // had is found out when the run opens it, which says why not.
  if (std::string display = value("W16_DISPLAY"); display.empty()) {
    out->display = &DefaultBackend(get);
  } else if (!(out->display = FindBackend(display))) {
    *error = "W16_DISPLAY: " + Quoted(display) + " is not a display of this build (" +
             RegisteredBackendNames() + ")";
    return false;
  }
  if (std::string s = value("W16_SCREEN"); !s.empty() && !ParseScreen(s, out)) {
    *error = "W16_SCREEN: " + Quoted(s) + " is not WxH or WxHxD with D 8 or 24 (e.g. 640x480x8)";
    return false;
  }
  out->picture = value("W16_PICTURE");
  if (std::string s = value("W16_EPOCH"); !s.empty()) {
    long long v;
    bool negative = s[0] == '-';
    // Any 32-bit time(): down to -2^31, up to 2^31 - 1.
    if (!Digits(negative ? s.substr(1) : s, 10, &v) || v > 0x7FFFFFFFLL + (negative ? 1 : 0)) {
      *error = "W16_EPOCH: " + Quoted(s) + " is not a number of seconds";
      return false;
    }
    out->epoch = static_cast<int32_t>(negative ? -v : v);
  }
  if (std::string s = value("W16_RUN"); !s.empty()) {
    uint32_t ms;
    if (!ParseDuration(s, &ms)) {
      *error = "W16_RUN: " + Quoted(s) + " is not a duration such as 30s or 1500ms";
      return false;
    }
    out->runMs = ms;
  }
  out->snapshot = value("W16_SNAPSHOT");
  out->record = value("W16_RECORD");
  out->input = value("W16_INPUT");
  out->profileDir = value("W16_PROFILE_DIR");
  // Only the X11 display uses these, but a bad one is refused on every
  // display, so that a setting that would be lost is never passed over.
  int scale = 0;
  bool colormap = true;
  if (!ParseScaleSetting(get("W16_SCALE"), &scale, error) ||
      !ParseColormapSetting(get("W16_COLORMAP"), &colormap, error))
    return false;
  return true;
}

}  // namespace w16
