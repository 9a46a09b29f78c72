// Runs the program's WinMain on the platform, as the process entry does.
#pragma once

namespace w16 {

// Returns the process exit status: WinMain's result, 124 when the run limit
// ended the run, 2 for bad platform settings or a bad input script (found
// before WinMain runs), 3 when a snapshot or recording asked for could not
// be written at the end.
int RunProgram(int argc, char** argv);

}  // namespace w16
