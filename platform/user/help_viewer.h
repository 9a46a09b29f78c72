// The help viewer: a captioned window that shows one topic of a help file,
// with a Close button; Escape or Enter closes it too, and the arrow and page
// keys scroll a topic longer than the window.
#pragma once

#include "user/help_file.h"
#include "w16/w16.h"

namespace w16::user {

// Shows the topic in the viewer, opening the viewer when it is not open;
// false when the window cannot be made. A caller on a topmost window gets a
// topmost viewer, so that the help is not hidden behind it.
bool ShowHelpViewer(const HelpTopic& topic, HWND caller);
void CloseHelpViewer();
HWND HelpViewerWindow();  // 0 when closed

}  // namespace w16::user
