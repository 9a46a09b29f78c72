/*
 * Resolves the running program's own path through /proc and returns the data folder placed
 * relative to it, or an empty string when any step fails.
 */
#include "startup/data_folder.h"

#include <filesystem>
#include <system_error>

namespace w16 {

std::string InstalledDataFolder() {
#ifdef W16_DATA_FROM_PROGRAM
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  std::filesystem::path folder = (program.parent_path() / W16_DATA_FROM_PROGRAM).lexically_normal();
  if (!std::filesystem::is_directory(folder, error)) return {};
  return folder.string();
#else
  return {};
#endif
}

}  // namespace w16
