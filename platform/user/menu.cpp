/*
 * Keeps menus as handle objects and gives each window a system menu the first time it is asked
 * for. The menu's handle is stored in the window, so item states changed through EnableMenuItem
 * last until a revert restores the defaults.
 */
#include "user/menu.h"

#include "user/messages.h"
#include "user/window.h"

namespace w16::user {

Menu* FindMenu(HMENU menu) { return Handles().Get<Menu>(menu, ObjectKind::Menu); }

void DestroyMenuObject(HMENU menu) { Handles().Remove(menu); }

void ResetMenus() {}

bool MenuItemEnabled(HMENU menu, UINT command) {
  Menu* m = FindMenu(menu);
  if (!m) return true;
  for (const MenuItem& it : m->items)
    if (!it.separator() && it.command == command) return it.enabled();
  return true;
}

namespace {
std::vector<MenuItem> DefaultSystemMenu() {
  return {{SC_RESTORE, "&Restore", MF_GRAYED},
          {SC_MOVE, "&Move", 0},
          {SC_SIZE, "&Size", MF_GRAYED},
          {SC_MINIMIZE, "Mi&nimize", MF_GRAYED},
          {SC_MAXIMIZE, "Ma&ximize", MF_GRAYED},
          {0, "", 0},
          {SC_CLOSE, "&Close\tAlt+F4", 0},
          {0, "", 0},
          {SC_TASKLIST, "S&witch To...\tCtrl+Esc", 0}};
}
}  // namespace

}  // namespace w16::user

using namespace w16;
using namespace w16::user;

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  Window* w = FindWindow(hwnd);
  if (!w) return 0;
  if (revert) {
    // Reverting refills the existing menu, so handles a program already holds stay valid.
    if (Menu* m = FindMenu(w->systemMenu)) m->items = DefaultSystemMenu();
    return 0;
  }
  if (!FindMenu(w->systemMenu)) {
    auto m = std::make_unique<Menu>();
    m->items = DefaultSystemMenu();
    w->systemMenu = Handles().Add(ObjectKind::Menu, std::move(m));
  }
  return w->systemMenu;
}

// Returns the item's previous state, or -1 when the menu has no such item.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  Menu* m = FindMenu(menu);
  if (!m) return -1;
  for (size_t i = 0; i < m->items.size(); ++i) {
    MenuItem& it = m->items[i];
    // A separator can be reached by position but not by command, so command 0 does not match one.
    bool match = (flags & MF_BYPOSITION) ? i == item : (!it.separator() && it.command == item);
    if (!match) continue;
    UINT previous = it.state;
    // Replaces both state bits: flags without MF_GRAYED and MF_DISABLED enable the item.
    it.state = flags & (MF_GRAYED | MF_DISABLED);
    return static_cast<BOOL>(previous);
  }
  return -1;
}
