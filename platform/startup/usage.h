// What -help and -version print.
#pragma once

#include <string>

namespace w16 {

// The usage: the switches, the program's own options (W16ProgramOptionsHelp),
// the options a screen saver host passes, and the W16_* settings.
std::string UsageText(const std::string& program);

// "sludger (Dripfall) 1.0.0": the program's name, its saver's, the version.
std::string VersionText(const std::string& program);

}  // namespace w16
