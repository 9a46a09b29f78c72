/*
 * Turns the text of two display settings into values, with no shared state. Null or empty text
 * gives the default; unusable text gives false and, if the caller wants one, a message quoting it.
 */
#include "core/display_settings.h"

#include <charconv>
#include <cstring>

#include "core/quoted.h"

namespace w16 {

bool ParseScaleSetting(const char* text, int* scale, std::string* error) {
  *scale = 0;
  if (!text || !*text) return true;
  int value = 0;
  const char* end = text + std::strlen(text);
  auto [ptr, ec] = std::from_chars(text, end, value);
  // Trailing text leaves ptr short of end, so "2x" is refused although 2 was parsed.
  if (ec != std::errc{} || ptr != end || value < 1 || value > kMaxDisplayScale) {
    if (error) {
      *error = "W16_SCALE: " + Quoted(text) + " is not a whole number from 1 to " +
               std::to_string(kMaxDisplayScale);
    }
    return false;
  }
  *scale = value;
  return true;
}

bool ParseColormapSetting(const char* text, bool* allowed, std::string* error) {
  if (!text || !*text || std::strcmp(text, "auto") == 0) {
    *allowed = true;
    return true;
  }
  if (std::strcmp(text, "off") == 0) {
    *allowed = false;
    return true;
  }
  if (error) *error = "W16_COLORMAP: " + Quoted(text) + " is not auto or off";
  return false;
}

}  // namespace w16
