// WinHelp: the help viewer for a topic of a help file in the profile folder.
#include <sys/stat.h>

#include <string>

#include "kernel/settings_folder.h"
#include "w16/user.h"

BOOL WinHelp(HWND /*hwnd*/, LPCSTR helpFile, UINT command, DWORD /*data*/) {
  if (command == HELP_QUIT) return TRUE;
  if (!helpFile) return FALSE;
  std::string path = w16::kernel::ProfilePath(helpFile);
  struct stat st{};
  if (stat(path.c_str(), &st) != 0) return FALSE;
  return FALSE;  // FIXME: the help viewer window
}
