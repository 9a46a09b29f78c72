// The folder for what lasts only while programs run (the instance locks):
// $XDG_RUNTIME_DIR/w16, else /tmp/w16-UID. It is never the profile folder,
// which may be shared between machines or users and should hold only
// settings. The folder must be a folder of ours that nobody else can enter:
// a name under /tmp can be taken by anyone first.
#pragma once

#include <string>

namespace w16 {

// The folder, created (mode 0700) when missing. False, with *error saying
// why, when it cannot be made or is not a private folder of this user's.
// runtimeDir is $XDG_RUNTIME_DIR (may be null or empty).
bool RuntimeFolder(const char* runtimeDir, std::string* folder, std::string* error);

}  // namespace w16
