// WinHelp: shows a topic of a help file from the profile folder in the help
// viewer, and closes the viewer.
#include <string>

#include "kernel/settings_folder.h"
#include "user/help_viewer.h"
#include "w16/user.h"

BOOL WinHelp(HWND hwnd, LPCSTR helpFile, UINT command, DWORD data) {
  using namespace w16;
  switch (command) {
    case HELP_QUIT:
      user::CloseHelpViewer();
      return TRUE;
    case HELP_CONTEXT: {
      if (!helpFile || !*helpFile) return FALSE;
      std::optional<user::HelpTopic> topic =
          user::FindHelpTopic(kernel::ProfilePath(helpFile), data);
      if (!topic) return FALSE;
      return user::ShowHelpViewer(*topic, hwnd) ? TRUE : FALSE;
    }
    default:
      return FALSE;
  }
}
