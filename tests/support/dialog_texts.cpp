/*
 * Searches a window's direct children for a text; a handle that finds no window gives false.
 */
#include "support/dialog_texts.h"

#include "user/window.h"

namespace w16::testing {

bool ShowsText(HWND window, const std::string& text) {
  user::Window* w = user::FindWindow(window);
  if (!w) return false;
  for (HWND child : w->children) {
    // A control's text is cut to 511 characters here, so a longer `text` never matches.
    char shown[512] = "";
    GetWindowText(child, shown, sizeof shown);
    if (text == shown) return true;
  }
  return false;
}

}  // namespace w16::testing
