// Menus: for now the system menu of a window, a list of commands with their
// enabled state.
#pragma once

#include <string>
#include <vector>

#include "kernel/handles.h"
#include "w16/types.h"

namespace w16::user {

struct MenuItem {
  UINT command;
  std::string text;
  UINT state;  // MF_GRAYED | MF_DISABLED
};

struct Menu : Object {
  std::vector<MenuItem> items;
};

Menu* FindMenu(HMENU menu);

}  // namespace w16::user
