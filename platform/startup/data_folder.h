// The folder of the data installed with the programs (the help file), found
// from where the running program is: the install puts the data at a fixed
// place relative to the programs (W16_DATA_FROM_PROGRAM, set by the build).
#pragma once

#include <string>

namespace w16 {

// Empty when the build gave no such place or the folder is not there (a
// program run from the build tree).
std::string InstalledDataFolder();

}  // namespace w16
