// Edit fields under scripted keys: the editing keys, the text limit, fields
// that scroll and fields that stop at their width, the order of the
// notifications, and password fields, which show '*' for every character
// and never draw the text itself.
#include <gtest/gtest.h>

#include <functional>

#include "support/dialog_test_support.h"

namespace w16::testing {
namespace {

// Types into edit fields from a script and compares their text, notifications and pixels. Run
// stores two hooks and opens dialog 501 or 502; Proc calls init before the focus is placed and
// check when its timer fires, then ends the dialog. Control contents must be gathered in check,
// because the controls are gone once DialogBox returns. Dialog 501 serves the key tests, while 502
// holds fields of equal size whose pixels Shown can compare one to one.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kEdit = kChild | WS_BORDER | WS_TABSTOP;
// The scripts count Tabs from 201, the first tab stop: one reaches 202, two 203, three 204. Moving
// or adding a tab stop here sends their typing to another field. 202 and 203 have the same size
// and differ in style only by ES_AUTOHSCROLL.
const W16DLGITEM kEditItems[] = {
    {201, "EDIT", "", 4, 4, 80, 12, kEdit | ES_AUTOHSCROLL},
    {202, "EDIT", "", 4, 20, 30, 12, kEdit},
    {203, "EDIT", "", 40, 20, 30, 12, kEdit | ES_AUTOHSCROLL},
    {204, "EDIT", "", 4, 36, 80, 12, kEdit | ES_PASSWORD},
    {1, "BUTTON", "OK", 4, 52, 40, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
};
// Fields of one size that are never focused, to compare what they show.
const W16DLGITEM kShowItems[] = {
    {1, "BUTTON", "OK", 4, 4, 40, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
    {205, "EDIT", "WWWW", 4, 20, 60, 12, kEdit | ES_PASSWORD},
    {206, "EDIT", "iiii", 4, 36, 60, 12, kEdit | ES_PASSWORD},
    {207, "EDIT", "****", 4, 52, 60, 12, kEdit},
    {208, "EDIT", "WWWW", 4, 68, 60, 12, kEdit},
    {209, "EDIT", "", 4, 84, 60, 12, kEdit | ES_PASSWORD},
};
const W16DLGTEMPLATE kEditDialog = {501,     WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME,
                                    10,      10,
                                    100,     72,
                                    "Edits", "MS Sans Serif",
                                    8,       kEditItems};
const W16DLGTEMPLATE kShowDialog = {502,     WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME,
                                    10,      10,
                                    70,      100,
                                    "Shown", "MS Sans Serif",
                                    8,       kShowItems};
const W16DLGTEMPLATE* const kDialogs[] = {&kEditDialog, &kShowDialog};
const W16MODULEDEF kModule = {"EDITMOD", "Edit test", 4000, 5000, {}, {}, kDialogs};

std::function<void(HWND)> init;   // at WM_INITDIALOG, before the focus is placed
std::function<void(HWND)> check;  // at 5 s, then the dialog ends

BOOL Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetTimer(dialog, 1, 5000, nullptr);
    // Text set here is in the field before the focus comes, which is why the key cases start with
    // all of it selected. Returning TRUE leaves the placing of the focus to the dialog manager.
    if (init) init(dialog);
    return TRUE;
  }
  if (message == WM_TIMER) {
    KillTimer(dialog, 1);
    if (check) check(dialog);
    EndDialog(dialog, 0);
    return TRUE;
  }
  return RecordingDialogProc(dialog, message, wParam, lParam);
}

std::string Text(HWND dialog, int16_t id) {
  // Holds 99 characters and the terminator; a longer text would come back cut.
  char text[100];
  GetDlgItemText(dialog, id, text, sizeof text);
  return text;
}

class ControlEditTest : public DialogTest {
 protected:
  void Run(WORD dialog, const std::string& script, std::function<void(HWND)> i,
           std::function<void(HWND)> c) {
    StartWith(kModule, script);
    // Cleared before the dialog opens, not after, so notifications caused by init are still
    // recorded; the order test counts on them.
    Heard().clear();
    init = std::move(i);
    check = std::move(c);
    DialogBox(instance_, MAKEINTRESOURCE(dialog), 0, Proc);
    // The hooks may hold references to the calling test's locals, which end with that test.
    init = check = nullptr;
  }
};

struct EditCase {
  const char* name;
  const char* script;  // on "hello", all of it selected as the focus arrives
  const char* text;
};
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class EditKeysTest : public ControlEditTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditKeysTest, KeysEditTheText) {
  std::string text;
  Run(
      501, GetParam().script, [](HWND d) { SetDlgItemText(d, 201, "hello"); },
      [&](HWND d) { text = Text(d, 201); });
  EXPECT_EQ(text, GetParam().text);
}

// Home or End first drops the initial selection. TypingAtTheCaret: Home puts the caret at 0, two
// Rights at 2, and X lands between he and llo. ShiftExtendsTheSelection: from 5 two Shift+Left
// steps select lo, and Backspace removes both, leaving hel. The case name becomes part of the
// test's name, so it must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditKeysTest,
    ::testing::Values(
        EditCase{"TypingReplacesTheSelection", "100 type abc", "abc"},
        EditCase{"BackspaceAtTheEnd", "100 key End\n200 key Backspace", "hell"},
        EditCase{"DeleteAtTheStart", "100 key Home\n200 key Delete", "ello"},
        EditCase{"DeleteAtTheEndDoesNothing", "100 key End\n200 key Delete", "hello"},
        EditCase{"BackspaceAtTheStartDoesNothing", "100 key Home\n200 key Backspace", "hello"},
        EditCase{"TypingAtTheCaret", "100 key Home\n200 key Right\n300 key Right\n400 type X",
                 "heXllo"},
        EditCase{"ShiftExtendsTheSelection",
                 "100 key End\n200 key Shift+Left\n300 key Shift+Left\n400 key Backspace", "hel"},
        EditCase{"ShiftEndThenDeleteClears", "100 key Home\n200 key Shift+End\n300 key Delete", ""},
        EditCase{"LeftPastTheStartStaysThere", "100 key Home\n200 key Left\n300 type Y", "Yhello"}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST_F(ControlEditTest, LimitStopsTypingAndSaysSo) {
  std::string text;
  Run(
      501, "100 key End\n200 type xyz",
      [](HWND d) {
        SetDlgItemText(d, 201, "hello");
        // hello has 5 characters, so x fills the limit of 6; y and z are each refused, hence two
        // EN_MAXTEXT.
        SendDlgItemMessage(d, 201, EM_LIMITTEXT, 6, 0);
      },
      [&](HWND d) { text = Text(d, 201); });
  EXPECT_EQ(text, "hellox");
  EXPECT_EQ(std::count(Heard().begin(), Heard().end(), Cmd(201, EN_MAXTEXT)), 2);
}

TEST_F(ControlEditTest, WithoutScrollingTypingStopsAtTheFieldsWidth) {
  std::string fixed, scrolling;
  std::string script =
      "100 key Tab\n200 type 0123456789012345678901234567890123456789\n300 key Tab\n"
      "400 type 0123456789012345678901234567890123456789\n";
  Run(501, script, nullptr, [&](HWND d) {
    fixed = Text(d, 202);
    scrolling = Text(d, 203);
  });
  EXPECT_EQ(scrolling.size(), 40u) << "a field that scrolls takes everything";
  EXPECT_GT(fixed.size(), 2u);
  EXPECT_LT(fixed.size(), 12u) << "30 dialog units hold a few digits";
  EXPECT_EQ(fixed, scrolling.substr(0, fixed.size()));
}

TEST_F(ControlEditTest, NotificationsComeInTheOldOrder) {
  Run(
      501, "100 type a\n200 key Tab\n", [](HWND d) { SetDlgItemText(d, 201, "x"); }, nullptr);
  // The list is compared after the dialog has closed, so it also shows that closing adds no
  // notification after 202 gets the focus.
  std::vector<std::string> expected = {
      Cmd(201, EN_UPDATE),    Cmd(201, EN_CHANGE),  // SetDlgItemText
      Cmd(201, EN_SETFOCUS),                        // the first tab stop
      Cmd(201, EN_UPDATE),    Cmd(201, EN_CHANGE),  // typing
      Cmd(201, EN_KILLFOCUS), Cmd(202, EN_SETFOCUS)};
  EXPECT_EQ(Heard(), expected);
}

TEST_F(ControlEditTest, PasswordFieldGivesBackWhatWasTyped) {
  std::string text;
  Run(501, "100 key Tab\n110 key Tab\n120 key Tab\n200 type Wombat", nullptr,
      [&](HWND d) { text = Text(d, 204); });
  EXPECT_EQ(text, "Wombat");
}

// The password dialogs' fields are 80 units wide, without scrolling, and
// must take a password of 20 characters.
TEST_F(ControlEditTest, PasswordFieldTakesTwentyCharactersAndNoMore) {
  // 25 letters are typed, a to y; the limit of 20 keeps a to t and drops the last five.
  std::string text;
  Run(
      501, "100 key Tab\n110 key Tab\n120 key Tab\n200 type abcdefghijklmnopqrstuvwxy",
      [](HWND d) { SendDlgItemMessage(d, 204, EM_LIMITTEXT, 20, 0); },
      [&](HWND d) { text = Text(d, 204); });
  EXPECT_EQ(text, "abcdefghijklmnopqrst");
}

// Reads the control's window rectangle from the screen row by row, right and bottom excluded. Two
// results compare position by position, so the controls must have the same size.
std::vector<uint32_t> Shown(HWND control) {
  RECT r;
  GetWindowRect(control, &r);
  RgbImage screen = ScreenImage();
  std::vector<uint32_t> pixels;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) pixels.push_back(RgbAt(screen, x, y));
  return pixels;
}

// Whatever a password field holds, it shows the same '*' for each
// character: no pixel depends on the text.
TEST_F(ControlEditTest, PasswordFieldsShowOnlyStars) {
  std::vector<uint32_t> wide, narrow, stars, plainWide, typed, sixStars;
  // The focus starts on OK, so five Tabs pass 205 to 208 and stop at 209, where the six letters
  // go.
  Run(502, "100 key Tab\n110 key Tab\n120 key Tab\n130 key Tab\n140 key Tab\n200 type Wombat",
      nullptr, [&](HWND d) {
        SetFocus(GetDlgItem(d, 1));  // no caret or selection in any field
        // Losing the focus may leave a repaint pending; painting now brings the field up to date
        // before the screen is copied.
        UpdateWindow(GetDlgItem(d, 209));
        wide = Shown(GetDlgItem(d, 205));
        narrow = Shown(GetDlgItem(d, 206));
        stars = Shown(GetDlgItem(d, 207));
        plainWide = Shown(GetDlgItem(d, 208));
        typed = Shown(GetDlgItem(d, 209));
        // Done only after stars was taken, since it changes the same field; six stars match the
        // six letters of Wombat.
        SetDlgItemText(d, 207, "******");
        UpdateWindow(GetDlgItem(d, 207));
        sixStars = Shown(GetDlgItem(d, 207));
      });
  // Two empty lists would compare equal, and the comparisons below would prove nothing.
  ASSERT_FALSE(wide.empty());
  EXPECT_EQ(wide, narrow) << "'W' and 'i' differ in width, their masks do not";
  EXPECT_EQ(wide, stars);
  EXPECT_NE(wide, plainWide) << "a plain field shows the letters";
  EXPECT_EQ(typed, sixStars) << "typed text shows as one '*' a character";
}

}  // namespace
}  // namespace w16::testing
