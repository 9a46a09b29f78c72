// The files a run writes when asked to (W16_SNAPSHOT, W16_RECORD). They are
// written through a symbolic link to the file it names and replace only a
// regular file: a folder, a FIFO, a socket or a device at the path is
// refused, never replaced.
#pragma once

#include <sys/types.h>

#include <string>

namespace w16 {

// True when path can take an output: *target is the file to write (links
// followed) and *mode the mode it gets (an existing file's, else 0644). False
// with *error ("PATH: reason") otherwise.
bool ResolveOutputPath(const std::string& path, std::string* target, mode_t* mode,
                       std::string* error);

}  // namespace w16
