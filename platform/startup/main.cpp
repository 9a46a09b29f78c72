// The process entry: reads the platform settings, sets up the screen and the
// display, runs the program's WinMain and ends the process with its result.
#include <cstdlib>

#include "startup/run_program.h"

// Ended by exit, not by a return: in a web page the program's stack has been
// unwound into the browser and rewound again by the time it ends, and only
// exit reaches the page from there.
int main(int argc, char** argv) { std::exit(w16::RunProgram(argc, argv)); }
