// The platform settings, read from W16_* environment variables before the
// program starts. Saver code never sees them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "display/backend_registry.h"

namespace w16 {

struct PlatformSettings {
  const BackendEntry* display = nullptr;  // W16_DISPLAY's, or the first available
  std::optional<int> width, height, depth;
  std::string picture;  // a file, "screen", or empty for the built-in picture
  std::optional<int32_t> epoch;
  std::optional<uint32_t> runMs;
  std::string snapshot;
  std::string record;
  std::string input;
  std::string profileDir;
};

// Reads the settings through `get` (getenv in the program, a table in tests);
// false with a message naming the variable when a value is bad.
bool ReadPlatformSettings(const EnvironmentLookup& get, PlatformSettings* out, std::string* error);

// "30s", "1500ms", "2m"; a bare number is milliseconds.
bool ParseDuration(const std::string& text, uint32_t* ms);

}  // namespace w16
