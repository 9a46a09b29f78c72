// The system menu of a dialog: a click on the system menu box or Alt+Space
// opens it, Close (by key or by click) ends the dialog with IDCANCEL, and a
// greyed Close does nothing whichever way it is chosen.
#include <gtest/gtest.h>

#include "gdi/font.h"
#include "support/dialog_test_support.h"
#include "user/nonclient.h"
#include "user/window.h"

namespace w16::testing {
namespace {

// Drives the system menu with queued clicks and scripted keys and tells the outcome from
// DialogBox's return value: IDCANCEL if Close worked, IDOK if a later Enter had to end the dialog.
// Proc greys Close when the dialog is created if greyClose is set, and the timer callbacks leave
// the drop-down they find in menuSeen. Both variables have to be set before DialogBox, which
// blocks until the dialog ends.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
const W16DLGITEM kItems[] = {
    {1, "BUTTON", "OK", 4, 4, 40, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
    {2, "BUTTON", "Cancel", 50, 4, 40, 14, kChild | WS_TABSTOP},
};
const W16DLGTEMPLATE kDialog = {
    700,    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    10,     10,
    100,    30,
    "Menu", "MS Sans Serif",
    8,      kItems};
const W16DLGTEMPLATE* const kDialogs[] = {&kDialog};
const W16MODULEDEF kModule = {"MENUMOD", "System menu test", 4000, 5000, {}, {}, kDialogs};

bool greyClose = false;
HWND menuSeen = 0;

// The greying happens in WM_INITDIALOG, before any scripted key or click can reach the menu. The
// message is still passed on, so the recording works the same in both settings.
BOOL Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG && greyClose)
    EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED);
  return RecordingDialogProc(dialog, message, wParam, lParam);
}

// The drop-down, if one is showing.
HWND OpenMenu() {
  // "#32768" is the class name Windows gives its menu windows. The search goes through the z-order
  // and takes the first visible one.
  for (HWND h : user::ZOrder()) {
    user::Window* w = user::FindWindow(h);
    if (w && w->cls && w->cls->name == "#32768" && (w->style & WS_VISIBLE)) return h;
  }
  return 0;
}

// Where a row of the default system menu is: rows as tall as a line and a
// little, separators of 8 pixels before Close and before Switch To.
POINT RowOf(HWND menu, int item) {
  RECT r;
  GetWindowRect(menu, &r);
  int line = gdi::FontOfObject(gdi::DialogFont(nullptr, 8)).height() + 4;
  int y = r.top + 1;
  // Counts the heights above the row. With a font 13 high a line is 17, so Close, row 6, starts
  // five lines and one separator down: 1 + 5 * 17 + 8 = 94 below the window's top. The click goes
  // half a line further, at 102.
  for (int i = 0; i < item; ++i) y += (i == 5 || i == 7) ? 8 : line;
  return POINT{static_cast<int16_t>(r.left + 20), static_cast<int16_t>(y + line / 2)};
}

constexpr int kCloseRow = 6;

class DialogSystemMenuTest : public DialogTest {
 protected:
  // Starts a fresh session and clears the record on each call, so a test can run twice and compare
  // the two results.
  int16_t Run(const std::string& script, bool grey) {
    StartWith(kModule, script);
    Heard().clear();
    greyClose = grey;
    menuSeen = 0;
    return DialogBox(instance_, MAKEINTRESOURCE(700), 0, Proc);
  }
};

// At 100 ms clicks the system menu box; at 300 ms notes the drop-down and
// clicks its Close row.
void ClickBoxThenClose(HWND, UINT, UINT, DWORD) {
  // Timer 1 fires at 50 and queues the click on the box for 100.
  KillTimer(0, 1);
  RECT box = user::SystemMenuBox(GetActiveWindow());
  QueueClick(POINT{static_cast<int16_t>((box.left + box.right) / 2),
                   static_cast<int16_t>((box.top + box.bottom) / 2)},
             Now() + 50);
  // Fires at 250, when the click at 100 has had time to open the menu, and queues the click on
  // Close for 300. If no menu is found nothing is clicked and menuSeen stays 0, which the tests
  // check.
  SetTimer(0, 2, 200, [](HWND, UINT, UINT, DWORD) {
    KillTimer(0, 2);
    menuSeen = OpenMenu();
    if (menuSeen) QueueClick(RowOf(menuSeen, kCloseRow), Now() + 50);
  });
}

TEST_F(DialogSystemMenuTest, CloseChosenByClicksIsCancel) {
  // The Enter is a way out: if the clicks miss, it presses OK and the test fails on IDOK instead
  // of waiting for the end of the run.
  StartWith(kModule, "2000 key Enter");
  Heard().clear();
  greyClose = false;
  menuSeen = 0;
  SetTimer(0, 1, 50, ClickBoxThenClose);
  EXPECT_EQ(DialogBox(instance_, MAKEINTRESOURCE(700), 0, Proc), IDCANCEL);
  EXPECT_NE(menuSeen, 0) << "the click on the box opened the drop-down";
  EXPECT_FALSE(IsWindow(menuSeen)) << "and choosing closed it";
}

TEST_F(DialogSystemMenuTest, GreyedCloseDoesNothingByClicks) {
  // The two keys show that the menu stayed open. If choosing the greyed row had closed it, this
  // Escape would reach the dialog and the result would be IDCANCEL.
  StartWith(kModule, "2000 key Escape\n2100 key Enter");
  Heard().clear();
  greyClose = true;
  menuSeen = 0;
  SetTimer(0, 1, 50, ClickBoxThenClose);
  EXPECT_EQ(DialogBox(instance_, MAKEINTRESOURCE(700), 0, Proc), IDOK)
      << "the greyed Close left the menu open; Escape closed it and Enter pressed OK";
  EXPECT_NE(menuSeen, 0);
}

struct GreyCase {
  const char* name;
  const char* script;
};
void PrintTo(const GreyCase& c, std::ostream* os) { *os << c.name; }

class GreyedCloseTest : public DialogSystemMenuTest,
                        public ::testing::WithParamInterface<GreyCase> {};

TEST_P(GreyedCloseTest, CloseEndsTheDialogOnlyWhileEnabled) {
  // Enter at 3000 ends a dialog that the case's own keys left open. It comes after the 1000
  // Escape, which closes a menu that is still showing, so that it goes to the dialog.
  std::string script = std::string(GetParam().script) + "\n3000 key Enter\n";
  EXPECT_EQ(Run(script, false), IDCANCEL);
  EXPECT_EQ(Run(script, true), IDOK) << "the greyed Close did nothing; Enter ended the dialog";
  // Holds the second run alone, because Run clears the record. A single entry means that no Cancel
  // command came before Enter.
  EXPECT_EQ(Heard(), std::vector<std::string>{"1:0"});
}

// In the arrow case the first Up goes round to the bottom row, Switch To, and the second steps
// over the separator to Close.
INSTANTIATE_TEST_SUITE_P(
    Ways, GreyedCloseTest,
    ::testing::Values(
        GreyCase{"AltF4", "100 key Alt+F4"},
        GreyCase{"MenuMnemonic", "100 key Alt+Space\n200 key C\n1000 key Escape"},
        GreyCase{"MenuArrowsAndEnter",
                 "100 key Alt+Space\n200 key Up\n300 key Up\n500 key Enter\n1000 key Escape"}),
    [](const ::testing::TestParamInfo<GreyCase>& info) { return std::string(info.param.name); });

TEST_F(DialogSystemMenuTest, EnableMenuItemReportsAMissingItemAndRevertRestores) {
  StartWith(kModule);
  HWND w = RecorderWindow(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU);
  HMENU menu = GetSystemMenu(w, FALSE);
  EXPECT_EQ(EnableMenuItem(menu, 0x1234, MF_GRAYED), -1);
  EXPECT_EQ(EnableMenuItem(menu, SC_CLOSE, MF_GRAYED), static_cast<BOOL>(MF_ENABLED));
  // EnableMenuItem returns the state before the call, so greying twice reads back first enabled
  // and then greyed. An unknown id gives -1.
  EXPECT_EQ(EnableMenuItem(menu, SC_CLOSE, MF_GRAYED), static_cast<BOOL>(MF_GRAYED));
  GetSystemMenu(w, TRUE);
  // Uses the handle fetched before the revert, so the revert must leave that handle working. The
  // returned state shows that the greying is gone.
  EXPECT_EQ(EnableMenuItem(menu, SC_CLOSE, MF_ENABLED), static_cast<BOOL>(MF_ENABLED));
  // SendMessage returns after the command has been handled, so the window can be checked at once
  // without a message loop.
  SendMessage(w, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(IsWindow(w)) << "Close works after the revert";
}

}  // namespace
}  // namespace w16::testing
