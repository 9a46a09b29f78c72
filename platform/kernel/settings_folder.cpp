/*
 * Works out where settings and installed files live, from the current session first and, for the
 * profile folder, then from the environment.
 */
#include "kernel/settings_folder.h"

#include <cstdlib>
#include <cstring>

#include "core/session.h"

namespace w16::kernel {

std::string ProfileFolder() {
  const std::string& dir = CurrentSession().profileDir;
  if (!dir.empty()) return dir;
  // A variable set to an empty string counts as unset.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
    return std::string(xdg) + "/w16";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.config/w16";
  return ".";
}

std::string ProfilePath(const char* file) {
  if (!file) return ProfileFolder();
  if (std::strchr(file, '/')) return file;
  return ProfileFolder() + "/" + file;
}

std::string InstalledPath(const char* file) {
  const std::string& dir = CurrentSession().dataDir;
  // Only bare names are accepted; an empty result means no path.
  if (!file || !*file || std::strchr(file, '/') || dir.empty()) return {};
  return dir + "/" + file;
}

}  // namespace w16::kernel
