#include "display/x11/x11_identity.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cctype>

namespace w16::x11 {

void SetProgramIdentity(Display* display, Window window, const std::string& program) {
  std::string name = program.empty() ? "w16" : program;
  std::string className = name;
  className[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(className[0])));
  XClassHint hint;
  hint.res_name = name.data();
  hint.res_class = className.data();
  XSetClassHint(display, window, &hint);

  // _NET_WM_PID means something only beside WM_CLIENT_MACHINE.
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) != 0) return;
  char* hosts[] = {host};
  XTextProperty machine;
  if (!XStringListToTextProperty(hosts, 1, &machine)) return;
  XSetWMClientMachine(display, window, &machine);
  XFree(machine.value);
  long pid = static_cast<long>(getpid());
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(&pid), 1);
}

void SetMotifHints(Display* display, Window window, unsigned long functions,
                   unsigned long decorations) {
  constexpr unsigned long kFunctions = 1, kDecorations = 2;
  // flags, functions, decorations, input mode, status: longs, as format 32 wants.
  unsigned long hints[5] = {kFunctions | kDecorations, functions, decorations, 0, 0};
  Atom atom = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  XChangeProperty(display, window, atom, atom, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(hints), 5);
}

}  // namespace w16::x11
