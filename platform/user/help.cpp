// WinHelp: shows a topic of a help file in the help viewer, and closes the
// viewer. The file is the profile folder's, else the installed one: a copy in
// the profile folder stands for the installed file.
#include <filesystem>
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
      std::string path = kernel::ProfilePath(helpFile);
      std::string installed = kernel::InstalledPath(helpFile);
      std::error_code ignored;
      if (!installed.empty() && !std::filesystem::exists(path, ignored)) path = installed;
      std::optional<user::HelpTopic> topic = user::FindHelpTopic(path, data);
      if (!topic) return FALSE;
      return user::ShowHelpViewer(*topic, hwnd) ? TRUE : FALSE;
    }
    default:
      return FALSE;
  }
}
