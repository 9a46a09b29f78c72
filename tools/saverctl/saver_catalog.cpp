/*
 * Recognises saver programs by searching their bytes for a marked description, and builds a sorted
 * list of them. FindSavers takes the folders in the order given and asks ReadSaverName about each
 * entry that does not start with a dot. FindSaver, which ignores case, serves lookups by name and
 * also keeps duplicates out while the list grows.
 */
#include "saver_catalog.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

namespace saverctl {

namespace {

// Built at run time so that this program's own file does not carry it.
std::string Marker() { return std::string("SCRNSAVE") + " :"; }

bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::optional<std::string> ReadSaverName(const std::string& path) {
  struct stat st {};
  // stat follows symbolic links, so a link to a program counts too.
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || access(path.c_str(), X_OK) != 0)
    return std::nullopt;
  // Programs are a few megabytes; anything far larger is not one of ours.
  if (st.st_size > (256 << 20)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string marker = Marker();
  // A rejected match only moves the search on by one byte. In "SCRNSAVE :Test Saver" the name
  // starts 10 bytes after the marker does. A name of 64 characters still passes, but with 65 the
  // scan stops on a character instead of the terminator and the match is rejected.
  for (size_t at = bytes.find(marker); at != std::string::npos; at = bytes.find(marker, at + 1)) {
    size_t start = at + marker.size();
    size_t end = start;
    while (end < bytes.size() && end - start < 64 && bytes[end] != '\0' &&
           std::isprint(static_cast<unsigned char>(bytes[end])))
      ++end;
    // The description is a whole string of its own, ended by its terminator.
    if (end > start && end < bytes.size() && bytes[end] == '\0' &&
        (at == 0 || bytes[at - 1] == '\0'))
      return bytes.substr(start, end - start);
  }
  return std::nullopt;
}

std::vector<Saver> FindSavers(const std::vector<std::string>& folders) {
  std::vector<Saver> found;
  for (const std::string& folder : folders) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) continue;
    std::vector<std::string> names;
    while (dirent* e = readdir(dir)) {
      if (e->d_name[0] != '.') names.push_back(e->d_name);
    }
    closedir(dir);
    // readdir promises no order, so sorting settles which of two files with the same saver name in
    // one folder is kept.
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) {
      std::string path = folder + "/" + n;
      if (auto name = ReadSaverName(path); name && !FindSaver(found, *name))
        found.push_back({*name, path});
    }
  }
  std::sort(found.begin(), found.end(),
            [](const Saver& a, const Saver& b) { return a.name < b.name; });
  return found;
}

std::optional<Saver> FindSaver(const std::vector<Saver>& savers, const std::string& name) {
  for (const Saver& s : savers)
    if (SameName(s.name, name)) return s;
  return std::nullopt;
}

}  // namespace saverctl
