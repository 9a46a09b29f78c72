// Message boxes and the message-filter hook: which code the hook sees in a
// dialog, a message box and the system menu; a hook that consumes a key;
// the keys and the click that close a box; and the box's layout.
#include <gtest/gtest.h>

#include <functional>

#include "gdi/font.h"
#include "support/dialog_test_support.h"
#include "user/window.h"

namespace w16::testing {
namespace {

// Runs message boxes and a small dialog while a hook, a timer or scripted keys act on them from
// inside their modal loops. RecordingHook notes the code and key of each key press it is shown,
// and tests read the notes back with CodesFor. For the layout, LookAtTheBox measures the open box
// into shape and then closes it, since nothing is left to measure once MessageBox returns. The
// shared variables are reset at the start of a test, after the session has started.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
const W16DLGITEM kItems[] = {
    {1, "BUTTON", "OK", 4, 4, 40, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
    {2, "BUTTON", "Cancel", 50, 4, 40, 14, kChild | WS_TABSTOP},
};
const W16DLGTEMPLATE kDialog = {
    600,      WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    10,       10,
    100,      30,
    "Hooked", "MS Sans Serif",
    8,        kItems};
const W16DLGTEMPLATE* const kDialogs[] = {&kDialog};
const W16MODULEDEF kModule = {"BOXMOD", "Message box test", 4000, 5000, {}, {}, kDialogs};

struct Seen {
  int16_t code;
  WPARAM key;
};
std::vector<Seen> seen;
bool consumeEscape = false;
// The hook that was installed before ours, as returned by SetWindowsHook. DefHookProc needs its
// address to pass messages down the chain.
HOOKPROC nextHook = nullptr;

LRESULT RecordingHook(int16_t code, WPARAM wParam, LPMSG msg) {
  // A negative code must be passed on without looking at the message. Taking WM_KEYDOWN alone
  // gives one note per press, not a second one for the release.
  if (code >= 0 && msg->message == WM_KEYDOWN) {
    seen.push_back(Seen{code, msg->wParam});
    // A result other than 0 tells the caller that the message is used up. The key is noted first,
    // so a consumed Escape still shows in seen.
    if (consumeEscape && code == MSGF_DIALOGBOX && msg->wParam == VK_ESCAPE) return 1;
  }
  return DefHookProc(code, wParam, msg, &nextHook);
}

BOOL DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return RecordingDialogProc(dialog, message, wParam, lParam);
}

class DialogMessageBoxTest : public DialogTest {
 protected:
  void StartHooked(const std::string& script) {
    StartWith(kModule, script);
    seen.clear();
    // Reset here, so a test that wants Escape consumed has to set the flag after calling
    // StartHooked.
    consumeEscape = false;
    nextHook = SetWindowsHook(WH_MSGFILTER, RecordingHook);
  }
  // Gives the codes in the order the hook saw them. A comparison with a one-element list therefore
  // also fails if the hook was called twice for one press.
  std::vector<int16_t> CodesFor(WPARAM key) const {
    std::vector<int16_t> codes;
    for (const Seen& s : seen)
      if (s.key == key) codes.push_back(s.code);
    return codes;
  }
};

TEST_F(DialogMessageBoxTest, HookSeesDialogCodeInADialog) {
  StartHooked("100 key Enter");
  EXPECT_EQ(DialogBox(instance_, MAKEINTRESOURCE(600), 0, DialogProc), IDOK);
  EXPECT_EQ(CodesFor(VK_RETURN), std::vector<int16_t>{MSGF_DIALOGBOX});
}

TEST_F(DialogMessageBoxTest, HookSeesMessageBoxCodeInAMessageBox) {
  StartHooked("100 key Enter");
  EXPECT_EQ(MessageBox(0, "Text", "Caption", MB_OK), IDOK);
  EXPECT_EQ(CodesFor(VK_RETURN), std::vector<int16_t>{MSGF_MESSAGEBOX});
}

TEST_F(DialogMessageBoxTest, HookSeesMenuCodeInTheSystemMenu) {
  // The first Escape closes the menu and the second cancels the dialog, so the same key must be
  // reported with two different codes, in that order.
  StartHooked("100 key Alt+Space\n200 key Escape\n300 key Escape");
  EXPECT_EQ(DialogBox(instance_, MAKEINTRESOURCE(600), 0, DialogProc), IDCANCEL);
  EXPECT_EQ(CodesFor(VK_ESCAPE), (std::vector<int16_t>{MSGF_MENU, MSGF_DIALOGBOX}));
}

TEST_F(DialogMessageBoxTest, AKeyTheHookConsumesNeverReachesTheDialog) {
  // Escape alone would end the dialog with IDCANCEL. With the key swallowed, the dialog is still
  // there for the Enter at 200 and returns IDOK.
  StartHooked("100 key Escape\n200 key Enter");
  consumeEscape = true;
  Heard().clear();
  EXPECT_EQ(DialogBox(instance_, MAKEINTRESOURCE(600), 0, DialogProc), IDOK);
  EXPECT_EQ(Heard(), std::vector<std::string>{"1:0"});
}

struct CloseCase {
  const char* name;
  const char* script;  // empty: a click on OK
};
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class MessageBoxCloseTest : public DialogTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(MessageBoxCloseTest, ClosesWithOk) {
  StartWith(kModule, GetParam().script);
  // An empty script stands for the click. OK's place is not known until the box is open, so a
  // timer at 100 finds the button and queues the click for 200.
  if (!*GetParam().script) {
    SetTimer(0, 1, 100, [](HWND, UINT, UINT, DWORD) {
      KillTimer(0, 1);
      QueueClick(CentreOf(GetDlgItem(GetActiveWindow(), IDOK)), Now() + 100);
    });
  }
  uint32_t before = Now();
  // The box has no Cancel button, so Escape and Alt+F4 must also return IDOK.
  EXPECT_EQ(MessageBox(0, "Closing", "Box", MB_OK), IDOK);
  EXPECT_LT(Now() - before, 1000u) << "closed by the input, not by the end of the run";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, MessageBoxCloseTest,
    ::testing::Values(CloseCase{"Enter", "100 key Enter"}, CloseCase{"Escape", "100 key Escape"},
                      CloseCase{"Space", "100 key Space"}, CloseCase{"AltF4", "100 key Alt+F4"},
                      CloseCase{"OtherKeysDoNot", "100 key X\n200 key Tab\n300 key Enter"},
                      CloseCase{"Click", ""}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

// Screen positions taken while the box is open. Tests assign a fresh BoxShape before each box, so
// a callback that never ran leaves zeros and not an earlier test's values.
struct BoxShape {
  RECT box{}, text{}, ok{}, icon{};
  bool hasIcon = false;
  // The colour in the icon's middle column, eight rows below its top edge, and not at its exact
  // centre.
  uint32_t iconCentre = 0;
  HWND top = 0;
};
BoxShape shape;

// Returns the sibling after child in the parent's list, or 0 if child is the last one, is not in
// the list, or the parent is not found. It is needed because the icon and the text share the id
// -1, and GetDlgItem finds just the first.
HWND GetNextWindowIn(HWND parent, HWND child) {
  user::Window* p = user::FindWindow(parent);
  for (size_t i = 0; p && i + 1 < p->children.size(); ++i)
    if (p->children[i] == child) return p->children[i + 1];
  return 0;
}

void LookAtTheBox(HWND, UINT, UINT, DWORD) {
  KillTimer(0, 1);
  HWND box = GetActiveWindow();
  GetWindowRect(box, &shape.box);
  // The icon, when there is one, and the text are statics with id -1.
  HWND first = GetDlgItem(box, -1), icon = 0, text = first;
  // The low four bits of a static's style hold its kind; the rest are flags that must be masked
  // off before comparing. If the first static is an icon, the text is the one after it.
  if ((GetWindowLong(first, GWL_STYLE) & 0x0F) == SS_ICON) {
    icon = first;
    text = GetNextWindowIn(box, first);
  }
  GetWindowRect(text, &shape.text);
  GetWindowRect(GetDlgItem(box, IDOK), &shape.ok);
  shape.hasIcon = icon != 0;
  if (icon) {
    GetWindowRect(icon, &shape.icon);
    // Paints the icon now, so that the pixel read next is the icon's and not what was there
    // before.
    UpdateWindow(icon);
    shape.iconCentre =
        RgbAt(ScreenImage(), (shape.icon.left + shape.icon.right) / 2, shape.icon.top + 8);
  }
  // Two pixels below the middle of the top edge is on the box's own frame, so the window found
  // there is the box unless another one covers it.
  shape.top = WindowFromPoint(POINT{static_cast<int16_t>((shape.box.left + shape.box.right) / 2),
                                    static_cast<int16_t>(shape.box.top + 2)});
  // Comes last because it closes the box and so ends the MessageBox call that the test is waiting
  // in.
  SendMessage(box, WM_COMMAND, IDOK, 0);
}

TEST_F(DialogMessageBoxTest, BoxIsSizedFromItsTextAndCentred) {
  StartWith(kModule);
  shape = BoxShape{};
  // Must be set before MessageBox, which blocks; the callback then runs from the box's own message
  // loop.
  SetTimer(0, 1, 100, LookAtTheBox);
  MessageBox(0, "First line\n\nThird line", "Sized", MB_ICONHAND);
  int lineHeight = gdi::FontOfObject(gdi::DialogFont("MS Sans Serif", 8)).height();
  EXPECT_EQ(shape.text.bottom - shape.text.top, 3 * lineHeight)
      << "three lines, the blank one counted";
  // 320, 240 is the middle of the 640 by 480 screen. One pixel is allowed because an odd width or
  // height cannot be centred exactly.
  EXPECT_NEAR((shape.box.left + shape.box.right) / 2, 320, 1);
  EXPECT_NEAR((shape.box.top + shape.box.bottom) / 2, 240, 1);
  EXPECT_NEAR((shape.ok.left + shape.ok.right) / 2, (shape.box.left + shape.box.right) / 2, 1);
  EXPECT_GT(shape.ok.top, shape.text.bottom);
  ASSERT_TRUE(shape.hasIcon);
  EXPECT_EQ(shape.icon.right - shape.icon.left, 32);
  EXPECT_LT(shape.icon.right, shape.text.left);
  EXPECT_EQ(shape.iconCentre, RGB(255, 0, 0)) << "the stop sign";
}

TEST_F(DialogMessageBoxTest, LongTextWrapsWithinTheScreen) {
  StartWith(kModule);
  shape = BoxShape{};
  SetTimer(0, 1, 100, LookAtTheBox);
  // 40 spaces and 40 times "words " make 280 characters without a line end, so the three or more
  // lines expected below can come from wrapping alone.
  std::string text(40, ' ');
  for (int i = 0; i < 40; ++i) text += "words ";
  MessageBox(0, text.c_str(), "Wrapped", MB_OK);
  int lineHeight = gdi::FontOfObject(gdi::DialogFont("MS Sans Serif", 8)).height();
  // 640 * 5 / 8 + 8 = 408 pixels is the widest the box may be, frame included.
  EXPECT_LE(shape.box.right - shape.box.left, 640 * 5 / 8 + 8);
  EXPECT_GE(shape.text.bottom - shape.text.top, 3 * lineHeight);
  EXPECT_FALSE(shape.hasIcon);
}

TEST_F(DialogMessageBoxTest, BoxOfATopmostOwnerShowsAboveIt) {
  StartWith(kModule);
  // A topmost window stays above ordinary ones, so a box opened as an ordinary window would be
  // hidden behind its owner.
  HWND saver = RecorderWindow(WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST);
  shape = BoxShape{};
  SetTimer(0, 1, 100, LookAtTheBox);
  MessageBox(saver, "Above", "Topmost", MB_OK);
  EXPECT_NE(shape.top, saver);
  // 0 would also differ from saver, so this rules out that no window was found at the point or
  // that the callback never ran.
  EXPECT_NE(shape.top, 0);
}

}  // namespace
}  // namespace w16::testing
