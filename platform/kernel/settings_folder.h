// Where a program's settings files live: the profile folder.
#pragma once

#include <string>

namespace w16::kernel {

// The profile folder of the session: W16_PROFILE_DIR, else
// $XDG_CONFIG_HOME/w16, else ~/.config/w16.
std::string ProfileFolder();
// A bare file name lives in the profile folder; a path is used as given.
std::string ProfilePath(const char* file);
// Where an installed copy of a bare file name would be (the data folder the
// programs were installed with); empty for a path or without that folder.
std::string InstalledPath(const char* file);

}  // namespace w16::kernel
