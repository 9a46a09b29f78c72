// Menus: the system menu of a window, a list of commands with their enabled
// state, and the drop-down that shows it.
#pragma once

#include <string>
#include <vector>

#include "kernel/handles.h"
#include "w16/user.h"

namespace w16::user {

struct MenuItem {
  UINT command;      // 0 for a separator
  std::string text;  // "&Close\tAlt+F4": the label, a tab, the key
  UINT state;        // MF_GRAYED | MF_DISABLED
  bool separator() const { return command == 0 && text.empty(); }
  bool enabled() const { return !separator() && (state & (MF_GRAYED | MF_DISABLED)) == 0; }
};

struct Menu : Object {
  std::vector<MenuItem> items;
};

Menu* FindMenu(HMENU menu);
// Whether a command of the menu can be chosen; a command the menu lacks
// counts as enabled, so that a window without the item still closes.
bool MenuItemEnabled(HMENU menu, UINT command);
// Shows the window's system menu under its system menu box and runs it until
// an item is chosen or the menu is dismissed; a chosen item reaches the
// window as WM_SYSCOMMAND. From the keyboard the first item starts selected.
void TrackSystemMenu(HWND hwnd, bool fromKeyboard);

}  // namespace w16::user
