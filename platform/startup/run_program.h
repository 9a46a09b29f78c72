// Runs the program's WinMain on the platform, as the process entry does.
#pragma once

namespace w16 {

// Returns the process exit status: WinMain's result, or one of
// w16/exit_status.h's: the run limit ended the run (124), bad platform
// settings or a bad input script found before WinMain runs (2), a snapshot
// or recording asked for that could not be written at the end (3).
int RunProgram(int argc, char** argv);

}  // namespace w16
