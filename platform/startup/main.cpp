// The process entry: reads the platform settings, sets up the screen and the
// display, runs the program's WinMain and ends the process with its result.
#include "startup/run_program.h"

int main(int argc, char** argv) { return w16::RunProgram(argc, argv); }
