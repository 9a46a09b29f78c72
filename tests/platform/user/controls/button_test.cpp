// Buttons under the mouse: a click presses a button and toggles a check box
// (even one inside a group box, which lets clicks through), a press that is
// released elsewhere does nothing, a disabled button ignores clicks, and
// the push button with the focus wears the default button's border.
#include <gtest/gtest.h>

#include <functional>

#include "support/dialog_test_support.h"

namespace w16::testing {
namespace {

// Drives one dialog with queued mouse input and looks at what its buttons report and draw. Proc
// starts two timers: the first runs act, which queues input or samples the screen, the second runs
// check and ends the dialog. Both hooks live in file-wide variables, so they must be set before
// DialogBox is called. Other messages go to RecordingDialogProc, and the tests read the commands
// back from Heard() as strings such as 204:0, the control's id and the notification code.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// The group box spans 4 to 104 across and 2 to 32 down, the check box 10 to 60 and 14 to 24, so a
// click at the check box's centre hits both rectangles.
const W16DLGITEM kItems[] = {
    {202, "BUTTON", "&Tick", 10, 14, 50, 10, kChild | WS_TABSTOP | BS_AUTOCHECKBOX},
    {0xFFFF, "BUTTON", "Group", 4, 2, 100, 30, kChild | BS_GROUPBOX},  // above the check box
    {204, "BUTTON", "&More", 4, 40, 40, 14, kChild | WS_TABSTOP},
    {205, "BUTTON", "&Off", 50, 40, 40, 14, kChild | WS_TABSTOP | WS_DISABLED},
    {1, "BUTTON", "OK", 4, 60, 40, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
    {2, "BUTTON", "Cancel", 50, 60, 40, 14, kChild | WS_TABSTOP},
};
const W16DLGTEMPLATE kDialog = {400,       WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME,
                                10,        10,
                                110,       80,
                                "Buttons", "MS Sans Serif",
                                8,         kItems};
const W16DLGTEMPLATE* const kDialogs[] = {&kDialog};
const W16MODULEDEF kModule = {"BTNMOD", "Button test", 4000, 5000, {}, {}, kDialogs};

std::function<void(HWND)> act;    // runs at 50 ms: queue input, look at the screen
std::function<void(HWND)> check;  // runs at 3 s, then the dialog ends

BOOL Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetTimer(dialog, 1, 50, nullptr);
    SetTimer(dialog, 2, 3000, nullptr);
    return TRUE;
  }
  if (message == WM_TIMER) {
    // Timers repeat until killed; without this a hook could run again while the dialog is still
    // open.
    KillTimer(dialog, wParam);
    if (wParam == 1 && act) act(dialog);
    if (wParam == 2) {
      if (check) check(dialog);
      EndDialog(dialog, 0);
    }
    return TRUE;
  }
  return RecordingDialogProc(dialog, message, wParam, lParam);
}

class ControlButtonTest : public DialogTest {
 protected:
  void Run(std::function<void(HWND)> a, std::function<void(HWND)> c = nullptr) {
    StartWith(kModule);
    // Cleared after the start and before the dialog, so only this dialog's commands count.
    Heard().clear();
    act = std::move(a);
    check = std::move(c);
    DialogBox(instance_, MAKEINTRESOURCE(400), 0, Proc);
  }
};

TEST_F(ControlButtonTest, ClickTogglesACheckBoxUnderAGroupBox) {
  UINT checked = 0;
  Run([](HWND d) { QueueClick(CentreOf(GetDlgItem(d, 202)), Now() + 100); },
      [&](HWND d) { checked = IsDlgButtonChecked(d, 202); });
  EXPECT_EQ(checked, 1u);
  EXPECT_EQ(Heard(), std::vector<std::string>{"202:0"});
}

TEST_F(ControlButtonTest, ClickPressesAButtonAndADisabledOneIgnoresIt) {
  Run([](HWND d) {
    // The disabled button is clicked first; if it took the click, 205:0 would stand in the list as
    // well as 204:0.
    QueueClick(CentreOf(GetDlgItem(d, 205)), Now() + 100);
    QueueClick(CentreOf(GetDlgItem(d, 204)), Now() + 200);
  });
  EXPECT_EQ(Heard(), std::vector<std::string>{"204:0"});
}

TEST_F(ControlButtonTest, PressReleasedOutsideTheButtonDoesNothing) {
  LONG stateWhileOutside = -1;
  Run(
      [](HWND d) {
        POINT in = CentreOf(GetDlgItem(d, 204)), out = CentreOf(GetDlgItem(d, 2));
        QueueInput(Mouse(InputEvent::Kind::MouseMove, in), Now() + 100);
        QueueInput(Mouse(InputEvent::Kind::ButtonDown, in), Now() + 100);
        QueueInput(Mouse(InputEvent::Kind::MouseMove, out), Now() + 200);
        // act runs at 50 ms, so this release is due near 3550 ms, after check has run at 3000: the
        // state is read with the button still held.
        QueueInput(Mouse(InputEvent::Kind::ButtonUp, out), Now() + 3500);
      },
      [&](HWND d) { stateWhileOutside = SendDlgItemMessage(d, 204, BM_GETSTATE, 0, 0); });
  EXPECT_EQ(stateWhileOutside, 0) << "held, but not pushed in while the mouse is off it";
  EXPECT_TRUE(Heard().empty());
}

// Samples the top two rows at the button's middle column; both must be black to count as the
// default border.
bool ThickTopEdge(HWND button) {
  RECT r;
  GetWindowRect(button, &r);
  RgbImage screen = ScreenImage();
  int x = (r.left + r.right) / 2;
  return RgbAt(screen, x, r.top) == RGB(0, 0, 0) && RgbAt(screen, x, r.top + 1) == RGB(0, 0, 0);
}

TEST_F(ControlButtonTest, TheFocusedPushButtonLooksDefault) {
  // Each starts as the opposite of what is expected, so a hook that never ran fails the test.
  bool okBefore = false, moreBefore = true, okAfter = true, moreAfter = false;
  StartWith(kModule, "100 key Tab\n");
  Heard().clear();
  act = [&](HWND d) {
    okBefore = ThickTopEdge(GetDlgItem(d, 1));
    moreBefore = ThickTopEdge(GetDlgItem(d, 204));
  };
  check = [&](HWND d) {
    okAfter = ThickTopEdge(GetDlgItem(d, 1));
    moreAfter = ThickTopEdge(GetDlgItem(d, 204));
  };
  DialogBox(instance_, MAKEINTRESOURCE(400), 0, Proc);
  EXPECT_TRUE(okBefore) << "the check box has the focus: OK is the default";
  EXPECT_FALSE(moreBefore);
  EXPECT_FALSE(okAfter) << "Tab put the focus on More";
  EXPECT_TRUE(moreAfter);
}

}  // namespace
}  // namespace w16::testing
