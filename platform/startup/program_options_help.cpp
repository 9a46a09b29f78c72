// The default of W16ProgramOptionsHelp, for programs that define none: weak,
// so that a program's own definition takes its place when linked.
#include "w16/module.h"

__attribute__((weak)) LPCSTR W16ProgramOptionsHelp() { return ""; }
