// Where profile files live and how they are read and written on disk. Other
// programs share these files, so nothing is cached: every read takes the file
// afresh, and every write is a read-modify-write done under a lock on
// `<file>.lock` in the same folder and finished by putting a complete new
// file in place of the old one (kernel/replacement_file.h), so readers only
// ever see whole files. A profile that is a symbolic link is read, locked
// and replaced where it leads; only regular files are ever read or replaced.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "kernel/profile_file.h"

namespace w16::kernel {

struct ProfileLocation {
  std::string path;
  bool inProfileFolder = false;  // a bare name: the folder may be created on write
};
// A name with a '/' is a path as given; any other name lives in the profile
// folder (kernel/settings_folder.h).
std::optional<ProfileLocation> LocateProfile(const char* name);

// The file's contents; an absent or unreadable file reads as empty. One that
// is there but cannot be read (a FIFO, a folder, no permission) is named on
// stderr, once.
ProfileFile ReadProfile(const ProfileLocation& location);

// Applies edit to the file's current contents and stores the result, all
// under the lock. A new file is created with mode 0600 (it holds a password);
// an existing file keeps its mode. False when the file could not be written.
bool UpdateProfile(const ProfileLocation& location, const std::function<void(ProfileFile&)>& edit);

}  // namespace w16::kernel
