// The W16_* settings from any environment ("NAME=value" a line): a setting
// read is one the platform can use, and a refusal names the variable in a
// printable message; and what a hosted run that starts again is told to go
// on from is read back.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "startup/hosted_restart.h"
#include "startup/settings.h"

namespace {

bool Printable(const std::string& text) {
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

// "NAME=value" a line; a name without W16_ gets it.
std::map<std::string, std::string> EnvironmentOf(const std::string& text) {
  std::map<std::string, std::string> environment;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    size_t equals = line.find('=');
    // Names as the environment has them: no '=' and no NUL inside.
    if (equals != std::string::npos && line.find('\0') == std::string::npos) {
      std::string name = line.substr(0, equals);
      environment[name.rfind("W16_", 0) == 0 ? name : "W16_" + name] = line.substr(equals + 1);
    }
    start = end + 1;
  }
  return environment;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::map<std::string, std::string> environment =
      EnvironmentOf(std::string(reinterpret_cast<const char*>(data), size));
  auto get = [&](const char* name) -> const char* {
    auto found = environment.find(name);
    return found == environment.end() ? nullptr : found->second.c_str();
  };
  w16::PlatformSettings settings;
  std::string error;
  if (!w16::ReadPlatformSettings(get, &settings, &error)) {
    if (error.empty() || error.find("W16_") == std::string::npos || !Printable(error)) std::abort();
    return 0;
  }
  if (!settings.display) std::abort();
  if (settings.width && (*settings.width < 1 || *settings.width > 16384)) std::abort();
  if (settings.height && (*settings.height < 1 || *settings.height > 16384)) std::abort();
  if (settings.width.has_value() != settings.height.has_value()) std::abort();
  if (settings.depth && *settings.depth != 8 && *settings.depth != 24) std::abort();
  // A hosted run started again is told where the first run was, at any
  // moment of it: what it is told, it reads.
  uint32_t now = size >= 4 ? uint32_t(data[0]) << 24 | data[1] << 16 | data[2] << 8 | data[3] : 0;
  for (const std::string& entry : w16::CarriedSettings(settings.runMs, settings.epoch, now)) {
    size_t equals = entry.find('=');
    environment[entry.substr(0, equals)] = entry.substr(equals + 1);
  }
  w16::PlatformSettings again;
  if (!w16::ReadPlatformSettings(get, &again, &error)) std::abort();
  if (settings.runMs && (!again.runMs || *again.runMs > std::max<uint32_t>(*settings.runMs, 1)))
    std::abort();
  return 0;
}
