/*
 * Resolves the target first, then takes the mode from that file, so a refused path leaves *mode
 * unset.
 */
#include "picture/output_path.h"

#include <sys/stat.h>

#include "kernel/file_target.h"

namespace w16 {

bool ResolveOutputPath(const std::string& path, std::string* target, mode_t* mode,
                       std::string* error) {
  if (!kernel::ResolveWriteTarget(path, target, error)) return false;
  // 07777 drops the file type bits.
  struct stat info;
  *mode = stat(target->c_str(), &info) == 0 ? (info.st_mode & 07777) : 0644;
  return true;
}

}  // namespace w16
