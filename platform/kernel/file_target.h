// Which file a read or a write really reaches. Settings and output paths come
// from the user and may name a symbolic link, a folder, a FIFO or a device:
// a FIFO would block the program forever, and replacing a link or a device
// node with a new file would destroy it. Only regular files are read, and
// only regular files (or names not yet taken) are written, through any links.
#pragma once

#include <string>

namespace w16::kernel {

// Follows symbolic links from path to the file a write should reach. True
// when that is a regular file or a name not yet taken in an existing folder:
// *target is then its path (path itself when no link was followed). False,
// with *error saying why, for a folder, FIFO, socket, device, a link loop or
// a missing folder.
bool ResolveWriteTarget(const std::string& path, std::string* target, std::string* error);

enum class OpenResult { kOpened, kAbsent, kRefused };

// Opens path for reading without ever blocking on it, and keeps it open only
// when it is a regular file. kAbsent when nothing is there; kRefused, with
// *error saying why, when it cannot be opened or is not a regular file.
OpenResult OpenRegularForReading(const std::string& path, int* fd, std::string* error);

// Opens (creating it, mode 0600) the lock file at path for reading and
// writing, as control.ini is treated: symbolic links are followed only to a
// regular file or a name not yet taken, the file is opened without following
// a link planted since, never as a controlling terminal and without waiting,
// and kept only when it is a regular file. False, with *error saying why,
// otherwise (a device, FIFO, folder or socket is never opened for writing).
bool OpenLockFile(const std::string& path, int* fd, std::string* error);

// The folder part of a path: "." for a bare name, "/" for "/name".
std::string FolderOf(const std::string& path);

}  // namespace w16::kernel
