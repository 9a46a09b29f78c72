#include "startup/runtime_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace w16 {

namespace {

// A folder of ours, not a link, that only we can enter.
bool Private(const std::string& path, std::string* error) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) {
    *error = path + ": " + std::strerror(errno);
    return false;
  }
  if (!S_ISDIR(info.st_mode)) {
    *error = path + ": not a folder";
    return false;
  }
  if (info.st_uid != geteuid()) {
    *error = path + ": belongs to another user";
    return false;
  }
  if ((info.st_mode & 077) != 0) {
    *error = path + ": other users can enter it";
    return false;
  }
  return true;
}

}  // namespace

bool RuntimeFolder(const char* runtimeDir, std::string* folder, std::string* error) {
  // A relative XDG_RUNTIME_DIR is to be ignored, as an unset one is.
  if (runtimeDir && runtimeDir[0] == '/')
    *folder = std::string(runtimeDir) + "/w16";
  else
    *folder = "/tmp/w16-" + std::to_string(geteuid());
  if (mkdir(folder->c_str(), 0700) != 0 && errno != EEXIST) {
    *error = *folder + ": " + std::strerror(errno);
    return false;
  }
  return Private(*folder, error);
}

}  // namespace w16
