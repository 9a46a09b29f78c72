// W16_SCALE and W16_COLORMAP are checked before any run, whatever the
// display: a bad value is refused with a message naming it.
#include <gtest/gtest.h>

#include <string>

#include "display/backend_registry.h"
#include "startup/settings.h"

namespace w16 {
namespace {

TEST(DisplaySettings, BadScaleOrColormapIsRefusedOnEveryDisplay) {
  struct Case {
    const char* variable;
    const char* value;
    bool ok;
  };
  const Case cases[] = {
      {"W16_SCALE", "1", true},       {"W16_SCALE", "16", true},      {"W16_SCALE", "", true},
      {"W16_SCALE", "0", false},      {"W16_SCALE", "17", false},     {"W16_SCALE", "abc", false},
      {"W16_SCALE", " 2", false},     {"W16_SCALE", "2x", false},     {"W16_SCALE", "-1", false},
      {"W16_COLORMAP", "auto", true}, {"W16_COLORMAP", "off", true},  {"W16_COLORMAP", "", true},
      {"W16_COLORMAP", "on", false},  {"W16_COLORMAP", "OFF", false},
  };
  // Every display this build has (a build without X11 has no x11 to name).
  for (const BackendEntry* entry : RegisteredBackends()) {
    const char* display = entry->name;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(display) + " " + c.variable + "=" + c.value);
      PlatformSettings settings;
      std::string error;
      bool read = ReadPlatformSettings(
          [&](const char* name) -> const char* {
            std::string n = name;
            if (n == "W16_DISPLAY") return display;
            return n == c.variable ? c.value : nullptr;
          },
          &settings, &error);
      EXPECT_EQ(read, c.ok) << error;
      if (!c.ok) {
        EXPECT_NE(error.find(c.variable), std::string::npos) << error;
        EXPECT_NE(error.find(std::string("'") + c.value + "'"), std::string::npos) << error;
      }
    }
  }
}

}  // namespace
}  // namespace w16
