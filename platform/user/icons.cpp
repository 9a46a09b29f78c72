/*
 * Registers two stock icons as handle objects and returns their handles when a program loads them
 * by number.
 */
#include "user/icons.h"

#include "gdi/icon.h"
#include "w16/user.h"

namespace w16::user {

namespace {
HICON stockHand = 0;
HICON stockExclamation = 0;
}  // namespace

// Must run before LoadIcon is called for a stock icon; until then both handles are 0, which
// LoadIcon also returns for an unknown icon.
void CreateStockIcons() {
  auto make = [](WORD id) {
    auto icon = std::make_unique<gdi::Icon>();
    icon->stockId = id;
    return Handles().Add(ObjectKind::Icon, std::move(icon));
  };
  stockHand = make(32513);
  stockExclamation = make(32515);
}

}  // namespace w16::user

// Programs here carry no icon resources; only the stock icons exist.
HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
  if (instance != 0 || !IS_INTRESOURCE(name)) return 0;
  switch (reinterpret_cast<uintptr_t>(name)) {
    case 32513:
      return w16::user::stockHand;
    case 32515:
      return w16::user::stockExclamation;
    default:
      return 0;
  }
}
