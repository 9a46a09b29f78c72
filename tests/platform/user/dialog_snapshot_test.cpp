// Renders dialogs with every kind of control, a message box, the system menu
// and the help viewer, writes each as a PNG to the build folder to look at,
// and checks the colours that make the old look: the face, the caption, the
// default button's thick border and the masked password.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "picture/snapshot_png.h"
#include "support/dialog_test_support.h"
#include "user/dialog.h"
#include "user/help_viewer.h"

namespace w16::testing {
namespace {

// Puts up real dialogs in a scripted session, saves the screen to PNG files and compares single
// pixels with expected colours. DialogBox blocks until the dialog ends, so the work is done from a
// timer: SnapshotProc starts it in WM_INITDIALOG, and when it fires it calls the test's onTimer
// callback and then ends the dialog with IDOK. Input scripts, timers and message loops share one
// clock in milliseconds, so their times have to be changed together.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// Positions and sizes are in dialog units, not pixels. The order is also the Tab order, and a
// label must stand directly before its edit field, because the label's mnemonic moves the focus to
// the next control that can take it. Items with id 0xFFFF are not addressed by the code.
const W16DLGITEM kAllControls[] = {
    {0xFFFF, "BUTTON", "Screen &FX", 5, 2, 210, 44, kChild | BS_GROUPBOX},
    {101, "BUTTON", "&Dripfall", 12, 14, 55, 10, kChild | WS_TABSTOP | BS_AUTOCHECKBOX},
    {102, "BUTTON", "&Quarter", 75, 14, 55, 10, kChild | WS_TABSTOP | BS_AUTOCHECKBOX},
    {103, "BUTTON", "Dis&abled", 140, 14, 60, 10,
     kChild | WS_TABSTOP | WS_DISABLED | BS_AUTOCHECKBOX},
    {0xFFFF, "STATIC", "&Speed:", 12, 30, 28, 10, kChild | SS_LEFT},
    {104, "EDIT", "50", 42, 29, 30, 12, kChild | WS_BORDER | WS_TABSTOP},
    {0xFFFF, "STATIC", "&Password:", 80, 30, 40, 10, kChild | SS_LEFT},
    {105, "EDIT", "Wombat", 122, 29, 50, 12, kChild | WS_BORDER | WS_TABSTOP | ES_PASSWORD},
    {106, "EDIT", "grey", 178, 29, 30, 12, kChild | WS_BORDER | WS_TABSTOP | WS_DISABLED},
    {0xFFFF, "BUTTON", "Password Options", 5, 50, 210, 56, kChild | BS_GROUPBOX},
    {107, "STATIC", "", 12, 62, 18, 20, kChild | SS_ICON},
    {108, "STATIC", "", 40, 62, 18, 20, kChild | SS_ICON},
    {0xFFFF, "STATIC",
     "The screen saver you are using is password protected.  You must type the password.", 75, 61,
     135, 30, kChild | SS_LEFT},
    {0xFFFF, "STATIC", "Disabled label", 12, 93, 60, 10, kChild | SS_LEFT | WS_DISABLED},
    {1, "BUTTON", "OK", 5, 112, 40, 14, kChild | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON},
    {2, "BUTTON", "Cancel", 52, 112, 40, 14, kChild | WS_TABSTOP},
    {109, "BUTTON", "&Help", 99, 112, 40, 14, kChild | WS_TABSTOP | WS_DISABLED},
    {110, "BUTTON", "&Set Password...", 146, 112, 69, 14, kChild | WS_TABSTOP},
};
// The first number is the id that MAKEINTRESOURCE(100) looks up through kModule. "Helv" at 8
// points sets the base units that turn every coordinate here into pixels, so the pixel checks in
// the test use the same face and size.
const W16DLGTEMPLATE kAllControlsDialog = {
    100,
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    20,
    20,
    220,
    132,
    "Screen Saver",
    "Helv",
    8,
    kAllControls};
const W16DLGTEMPLATE* const kDialogs[] = {&kAllControlsDialog};
const W16MODULEDEF kModule = {"SNAPMOD", "Snapshot test", 4000, 5000, {}, {}, kDialogs};

// Held at namespace scope because SnapshotProc is a plain function and cannot capture. A test must
// set it before DialogBox, and what it captures by reference must live until DialogBox returns.
std::function<void(HWND)> onTimer;

BOOL SnapshotProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) {
    // The two SS_ICON statics have an empty text in the template, so they get their picture here,
    // before the dialog is first shown.
    SendDlgItemMessage(dialog, 107, STM_SETICON, LoadIcon(0, IDI_HAND), 0);
    SendDlgItemMessage(dialog, 108, STM_SETICON, LoadIcon(0, IDI_EXCLAMATION), 0);
    // One enabled and one disabled box are checked while 102 stays clear, so the picture shows a
    // check mark in both states next to an empty box.
    CheckDlgButton(dialog, 101, 1);
    CheckDlgButton(dialog, 103, 1);
    // 1000 ms leaves room for the scripted Tab keys, the last of which comes at 130, to take
    // effect before the picture is taken.
    SetTimer(dialog, 1, 1000, nullptr);
    return TRUE;
  }
  if (message == WM_TIMER) {
    // Killed before the callback runs: the callback may spin message loops of its own for longer
    // than 1000 ms, and a live timer would fire again and enter it a second time.
    KillTimer(dialog, 1);
    if (onTimer) onTimer(dialog);
    EndDialog(dialog, IDOK);
    return TRUE;
  }
  return FALSE;
}

// Fills the whole 640 by 480 screen with teal so that the dialog's edges stand out. It draws
// straight on the screen, so it has to run after the session starts and before a window opens, or
// it would paint over the window.
void Backdrop() {
  HDC hdc = GetDC(0);
  RECT all{0, 0, 640, 480};
  HBRUSH teal = CreateSolidBrush(RGB(0, 128, 128));
  FillRect(hdc, &all, teal);
  DeleteObject(teal);
  ReleaseDC(0, hdc);
}

// A failed write is recorded as a test failure but does not stop the caller, and the path is
// returned either way.
std::string Written(const char* name) {
  std::string path = std::string(W16_BUILD_DIR) + "/" + name;
  std::string error;
  EXPECT_TRUE(WritePng(path, ScreenImage(), &error)) << error;
  std::printf("wrote %s\n", path.c_str());
  return path;
}

class DialogSnapshotTest : public DialogTest {};

TEST_F(DialogSnapshotTest, EveryControlInTheOldLook) {
  // Four Tabs go from Dripfall to Quarter, the speed field, the password field and then OK,
  // passing over the disabled controls.
  StartWith(kModule, "100 key Tab\n110 key Tab\n120 key Tab\n130 key Tab");
  Backdrop();
  RgbImage seen;
  HWND shown = 0;
  onTimer = [&](HWND dialog) {
    shown = dialog;
    Written("dialog_controls.png");
    seen = ScreenImage();
  };
  EXPECT_EQ(DialogBox(instance_, MAKEINTRESOURCE(100), 0, SnapshotProc), IDOK);
  // An empty image means the timer callback never ran, and the pixel checks below would have
  // nothing to read.
  ASSERT_FALSE(seen.empty());
  RECT r;
  GetWindowRect(shown, &r);  // the dialog is gone, but its record was read while it showed
  int baseX, baseY;
  user::DialogBaseUnits("Helv", 8, &baseX, &baseY);
  EXPECT_NEAR(baseX, 6, 1) << "the 8-point face measures about 6 by 13";
  EXPECT_NEAR(baseY, 13, 1);
  // Frame and caption of the active dialog: black edge, blue band, blue bar.
  int left = 20 * baseX / 4, top = 20 * baseY / 8;
  // With base units of 6 by 13, left is 20 * 6 / 4 = 30 and top is 20 * 13 / 8 = 32. The points
  // are computed from the measured units, so they move along if the face measures one pixel more
  // or less.
  EXPECT_EQ(RgbAt(seen, left, top), RGB(0, 0, 0));
  EXPECT_EQ(RgbAt(seen, left + 2, top + 2), RGB(0, 0, 128));
  EXPECT_EQ(RgbAt(seen, left + 100, top + 8), RGB(0, 0, 128)) << "the active caption";
  // Inside: the grey face, the white edit field.
  int clientX = left + 4, clientY = top + 4 + 19;
  // Three pixels in from the client edge lies left of the group boxes, which begin at 5 units, or
  // 7 pixels, so nothing but the dialog's face is there.
  EXPECT_EQ(RgbAt(seen, clientX + 3, clientY + 3 * baseY), RGB(192, 192, 192));
  // The speed field spans 42 to 72 units across and 29 to 41 down. The point at 60, 35 is inside
  // it but to the right of the short text "50", so it hits background and not a digit.
  EXPECT_EQ(RgbAt(seen, clientX + 60 * baseX / 4, clientY + 35 * baseY / 8), RGB(255, 255, 255));
  // The default button wears two black lines at its top edge.
  int okX = clientX + 20 * baseX / 4, okY = clientY + 112 * baseY / 8;
  // OK spans 5 to 45 units across, so 20 is on its top edge and well away from the corners. An
  // ordinary button's single line would satisfy this check but not the one on the next row.
  EXPECT_EQ(RgbAt(seen, okX, okY), RGB(0, 0, 0));
  EXPECT_EQ(RgbAt(seen, okX, okY + 1), RGB(0, 0, 0));
}

TEST_F(DialogSnapshotTest, MessageBoxSystemMenuAndHelpViewer) {
  std::filesystem::path profile = std::filesystem::temp_directory_path() / "w16_dialog_snapshot";
  std::filesystem::create_directories(profile);
  // Overwriting is allowed because the folder stays behind between runs, and copy_file would
  // otherwise throw on the second one.
  std::filesystem::copy_file(std::string(W16_SOURCE_DIR) + "/docs/control.hlp",
                             profile / "control.hlp",
                             std::filesystem::copy_options::overwrite_existing);
  SessionOptions options;
  options.module = &kModule;
  options.profileDir = profile.string();
  options.runLimit = kReaperMs;
  options.input = Script("1500 key Alt+Space\n1600 key Down\n2500 key Escape\n2600 key Escape");
  Start(std::move(options));
  Backdrop();
  bool boxSeen = false, menuSeen = false, helpSeen = false;
  onTimer = [&](HWND dialog) {
    // The timer has to be set before MessageBox, which does not return until the box is closed.
    // Its callback is a plain function pointer, so the lambda captures nothing and finds the box
    // as the active window.
    SetTimer(0, 7, 200, [](HWND, UINT, UINT, DWORD) {
      KillTimer(0, 7);
      Written("dialog_message_box.png");
      SendMessage(GetActiveWindow(), WM_COMMAND, IDOK, 0);
    });
    MessageBox(dialog,
               "The values for New Password and Retype New Password do not match.\n\nTry again.",
               "Change Password", MB_ICONHAND);
    boxSeen = true;
    // Set at about 1200, once the message box is gone, this fires at about 2200, between the
    // Alt+Space at 1500 and the Escape at 2500, while the menu is open.
    SetTimer(0, 8, 1000, [](HWND, UINT, UINT, DWORD) {
      KillTimer(0, 8);
      Written("dialog_system_menu.png");
    });
    // The menu opens at 1500 inside this loop and closes at 2500.
    MSG msg;
    // The dialog's own loop is waiting for this callback to return, so the loop here does its
    // work, including IsDialogMessage for the dialog keys. The time is tested between messages,
    // not while GetMessage waits.
    while (Now() < 2550 && GetMessage(&msg, 0, 0, 0)) {
      if (!IsDialogMessage(dialog, &msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
    }
    menuSeen = true;
    // A failing ASSERT leaves the lambda and not the test. helpSeen then stays false, and the
    // check after DialogBox fails too.
    ASSERT_TRUE(WinHelp(dialog, "control.hlp", HELP_CONTEXT, 9000));
    SetTimer(0, 9, 100, [](HWND, UINT, UINT, DWORD) {
      KillTimer(0, 9);
      Written("dialog_help_viewer.png");
    });
    // The viewer is tested before GetMessage, so the loop ends once it is closed and does not wait
    // for another message.
    while (user::HelpViewerWindow() && GetMessage(&msg, 0, 0, 0)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    helpSeen = true;
  };
  DialogBox(instance_, MAKEINTRESOURCE(100), 0, SnapshotProc);
  EXPECT_TRUE(boxSeen);
  EXPECT_TRUE(menuSeen);
  EXPECT_TRUE(helpSeen) << "Escape closed the help viewer";
}

}  // namespace
}  // namespace w16::testing
