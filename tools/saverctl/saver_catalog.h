// Finds the installed savers: programs whose files carry a module
// description "SCRNSAVE :<name>" in a section of their own, found from the
// file's headers without reading it whole or running it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace saverctl {

struct Saver {
  std::string name;  // the display name, e.g. "Dripfall"
  std::string path;  // the program file
};

// The description's display name if the file is a saver program.
std::optional<std::string> ReadSaverName(const std::string& path);
// Savers in each folder, sorted by name; a name found twice keeps the first.
std::vector<Saver> FindSavers(const std::vector<std::string>& folders);
std::optional<Saver> FindSaver(const std::vector<Saver>& savers, const std::string& name);

}  // namespace saverctl
