// The dialog manager under scripted keys: Tab and Shift+Tab over the enabled
// tab stops, the arrow keys in a group, Enter, Escape, Space, mnemonics with
// and without Alt, the Close command, DM_SETDEFID and WM_NEXTDLGCTL.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/dialog_test_support.h"

namespace w16::testing {
namespace {

// Opens one dialog under scripted keys and checks where the focus ends, what is ticked or typed,
// which buttons were pressed and how the dialog closed. Keys turns a list of key names into a
// timed script, KeysProc notes the state in file-wide variables just before its timer ends the
// dialog, and Clicks filters the recorded commands. The parameterised test resets those variables
// for each case. The last two tests use their own procedures, which do their work in WM_INITDIALOG
// and end the dialog there, with no keys involved.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// The order is the Tab order, whatever the positions. Eight tab stops are enabled: 201, 202, 204,
// 205, 206, 207, 1 and 2. A label stands right before its field, since its mnemonic leads to the
// next control. WS_GROUP on OK ends the group that holds everything above it. Seek and Edit share
// the letter e for the turn-taking case.
const W16DLGITEM kKeyItems[] = {
    {0xFFFF, "STATIC", "&Name:", 4, 4, 30, 10, kChild | SS_LEFT},
    {201, "EDIT", "", 40, 4, 60, 12, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {202, "BUTTON", "&Tick", 4, 20, 50, 10, kChild | WS_TABSTOP | BS_AUTOCHECKBOX},
    {203, "BUTTON", "&Apply", 4, 34, 40, 14, kChild | WS_TABSTOP | WS_DISABLED},
    {204, "BUTTON", "&More", 50, 34, 40, 14, kChild | WS_TABSTOP},
    {0xFFFF, "STATIC", "&Locked:", 4, 52, 30, 10, kChild | SS_LEFT | WS_DISABLED},
    {205, "EDIT", "", 40, 52, 60, 12, kChild | WS_BORDER | WS_TABSTOP},
    {0xFFFF, "STATIC", "S&eek:", 4, 86, 30, 10, kChild | SS_LEFT},
    {206, "EDIT", "", 40, 86, 60, 12, kChild | WS_BORDER | WS_TABSTOP},
    {0xFFFF, "STATIC", "&Edit:", 4, 100, 30, 10, kChild | SS_LEFT},
    {207, "EDIT", "", 40, 100, 60, 12, kChild | WS_BORDER | WS_TABSTOP},
    {1, "BUTTON", "OK", 4, 70, 40, 14, kChild | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON},
    {2, "BUTTON", "Cancel", 50, 70, 40, 14, kChild | WS_TABSTOP},
};
const W16DLGTEMPLATE kKeysDialog = {
    300,    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    10,     10,
    110,    116,
    "Keys", "MS Sans Serif",
    8,      kKeyItems};
const W16DLGTEMPLATE* const kDialogs[] = {&kKeysDialog};
const W16MODULEDEF kModule = {"KEYSMOD", "Keyboard test", 4000, 5000, {}, {}, kDialogs};

// Differs from IDOK and IDCANCEL, so a result of 99 means the timer ended the dialog and no key
// did.
constexpr int16_t kTimedOut = 99;
int focusAtEnd;
UINT tickAtEnd;
char nameAtEnd[40];
bool setDefaultToMore;

// Records the commands; at 5 s notes the focus and ends with kTimedOut.
BOOL KeysProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      SetTimer(dialog, 1, 5000, nullptr);
      if (setDefaultToMore) SendMessage(dialog, DM_SETDEFID, 204, 0);
      return TRUE;
    case WM_TIMER:
      // The state has to be read before EndDialog, while the controls and the focus still exist.
      focusAtEnd = GetDlgCtrlID(GetFocus());
      tickAtEnd = IsDlgButtonChecked(dialog, 202);
      GetDlgItemText(dialog, 201, nameAtEnd, sizeof nameAtEnd);
      EndDialog(dialog, kTimedOut);
      return TRUE;
    default:
      return RecordingDialogProc(dialog, message, wParam, lParam);
  }
}

// One key a tenth of a second apart, from 100 ms.
std::string Keys(std::initializer_list<const char*> keys) {
  std::string script;
  int at = 100;
  for (const char* k : keys) {
    // A leading quote marks text to type rather than a key to press: quote-ab then Tab gives 100
    // type ab and 200 key Tab, each on its own line.
    script += std::to_string(at) +
              (k[0] == '"' ? std::string(" type ") + (k + 1) : std::string(" key ") + k) + "\n";
    at += 100;
  }
  return script;
}

// Button clicks only: what a user pressed, not what edit fields reported.
std::vector<std::string> Clicks() {
  std::vector<std::string> out;
  // Entries read id:code and a click has code 0, so 204:0 stays, while an edit notification, whose
  // code is not 0, is left out.
  for (const std::string& h : Heard())
    if (h.size() > 2 && h.substr(h.size() - 2) == ":0") out.push_back(h);
  return out;
}

// focus, tick and text are compared only when result is kTimedOut; cases that end by a command
// leave them 0 or empty.
struct KeyCase {
  const char* name;
  std::string script;
  int16_t result;
  int focus;  // at the end, when the dialog was still open
  std::vector<std::string> clicks;
  UINT tick;              // the check box at the end
  const char* text = "";  // the edit field at the end
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class DialogKeyboardTest : public DialogTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DialogKeyboardTest, KeysReachTheRightControl) {
  const KeyCase& c = GetParam();
  StartWith(kModule, c.script);
  Heard().clear();
  focusAtEnd = 0;
  tickAtEnd = 0;
  nameAtEnd[0] = '\0';
  setDefaultToMore = false;
  int16_t result = DialogBox(instance_, MAKEINTRESOURCE(300), 0, KeysProc);
  EXPECT_EQ(result, c.result);
  if (c.result == kTimedOut) {
    EXPECT_EQ(focusAtEnd, c.focus);
    EXPECT_EQ(tickAtEnd, c.tick);
    EXPECT_STREQ(nameAtEnd, c.text);
  }
  EXPECT_EQ(Clicks(), c.clicks);
}

// Eight Tabs pass the eight enabled stops once and return to 201. Shift+Tab from the first stop
// goes to the last, 2. Down from 202 skips the disabled 203 and reaches 204. Alt+E three times
// goes to 206, 207 and 206 again. Alt+A and Alt+L name disabled controls and leave the focus on
// 201.
INSTANTIATE_TEST_SUITE_P(
    Keys, DialogKeyboardTest,
    ::testing::Values(
        KeyCase{"FocusStartsOnTheFirstTabStop", "", kTimedOut, 201, {}, 0},
        KeyCase{"TabSkipsDisabledControls", Keys({"Tab", "Tab"}), kTimedOut, 204, {}, 0},
        KeyCase{"TabWrapsAround",
                Keys({"Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab"}),
                kTimedOut,
                201,
                {},
                0},
        KeyCase{"ShiftTabGoesBackAndWraps", Keys({"Shift+Tab"}), kTimedOut, 2, {}, 0},
        KeyCase{
            "ShiftTabBackOverDisabled", Keys({"Tab", "Tab", "Shift+Tab"}), kTimedOut, 202, {}, 0},
        KeyCase{"EnterPressesTheDefaultButton", Keys({"Enter"}), IDOK, 0, {"1:0"}, 0},
        KeyCase{"EnterPressesTheFocusedPushButton",
                Keys({"Tab", "Tab", "Enter"}),
                kTimedOut,
                204,
                {"204:0"},
                0},
        KeyCase{"EscapeIsCancel", Keys({"Tab", "Escape"}), IDCANCEL, 0, {"2:0"}, 0},
        KeyCase{"AltF4IsCancel", Keys({"Alt+F4"}), IDCANCEL, 0, {"2:0"}, 0},
        KeyCase{"SpaceTogglesTheCheckBox", Keys({"Tab", "Space"}), kTimedOut, 202, {"202:0"}, 1},
        KeyCase{"SpacePressesTheFocusedButton",
                Keys({"Tab", "Tab", "Space"}),
                kTimedOut,
                204,
                {"204:0"},
                0},
        KeyCase{"ArrowMovesWithinTheGroup", Keys({"Tab", "Down"}), kTimedOut, 204, {}, 0},
        KeyCase{
            "LetterAloneIsAMnemonicOutsideEdits", Keys({"Tab", "m"}), kTimedOut, 204, {"204:0"}, 0},
        KeyCase{"LetterAloneIsTypedInAnEdit", Keys({"m"}), kTimedOut, 201, {}, 0, "m"},
        KeyCase{"TabBackSelectsTheTextSoTypingReplacesIt",
                Keys({"\"ab", "Tab", "Shift+Tab", "\"c"}),
                kTimedOut,
                201,
                {},
                0,
                "c"},
        KeyCase{
            "AltLetterFromAnEditTogglesTheCheckBox", Keys({"Alt+T"}), kTimedOut, 202, {"202:0"}, 1},
        KeyCase{
            "StaticMnemonicGoesToTheNextControl", Keys({"Tab", "Alt+N"}), kTimedOut, 201, {}, 0},
        KeyCase{"ALetterSharedByTwoControlsTakesTurns",
                Keys({"Alt+E", "Alt+E", "Alt+E"}),
                kTimedOut,
                206,
                {},
                0},
        KeyCase{"DisabledButtonMnemonicDoesNothing", Keys({"Alt+A"}), kTimedOut, 201, {}, 0},
        KeyCase{"DisabledLabelMnemonicDoesNothing", Keys({"Alt+L"}), kTimedOut, 201, {}, 0},
        KeyCase{"SystemMenuCloseIsCancel", Keys({"Alt+Space", "c"}), IDCANCEL, 0, {"2:0"}, 0},
        KeyCase{
            "EscapeLeavesTheSystemMenuOnly", Keys({"Alt+Space", "Escape"}), kTimedOut, 201, {}, 0}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(DialogKeyboardTest, SetDefIdMovesTheDefaultButtonForEnterAndLook) {
  StartWith(kModule, Keys({"Enter"}));
  Heard().clear();
  // Enter goes to the default button here because the focus is in edit field 201, not on a push
  // button. 204 does not close the dialog, so the timer ends it.
  setDefaultToMore = true;
  EXPECT_EQ(DialogBox(instance_, MAKEINTRESOURCE(300), 0, KeysProc), kTimedOut);
  setDefaultToMore = false;
  EXPECT_EQ(Clicks(), std::vector<std::string>{"204:0"});
}

TEST_F(DialogKeyboardTest, SetDefIdRestylesBothButtons) {
  StartWith(kModule);
  DLGPROC proc = [](HWND dialog, UINT message, WPARAM, LPARAM) -> BOOL {
    if (message != WM_INITDIALOG) return FALSE;
    SendMessage(dialog, DM_SETDEFID, 204, 0);
    // Packs both button types into one result, OK's times 16 plus More's. With OK plain (0) and
    // More default (1) that is 0 * 16 + 1 = 1; with the template's own styles it would be 16.
    EndDialog(dialog,
              static_cast<int16_t>(GetWindowLong(GetDlgItem(dialog, 1), GWL_STYLE) & 0x0F) * 16 +
                  static_cast<int16_t>(GetWindowLong(GetDlgItem(dialog, 204), GWL_STYLE) & 0x0F));
    return TRUE;
  };
  EXPECT_EQ(DialogBox(instance_, MAKEINTRESOURCE(300), 0, proc),
            BS_PUSHBUTTON * 16 + BS_DEFPUSHBUTTON);
}

TEST_F(DialogKeyboardTest, NextDlgCtlMovesByStepOrToAGivenControl) {
  StartWith(kModule);
  // Static because a lambda turned into a DLGPROC can't capture; cleared since it outlives a run
  // of the test.
  static std::vector<int> seen;
  seen.clear();
  DLGPROC proc = [](HWND dialog, UINT message, WPARAM, LPARAM) -> BOOL {
    if (message != WM_INITDIALOG) return FALSE;
    SetFocus(GetDlgItem(dialog, 201));
    // With FALSE in lParam, 0 steps forward and 1 back; with TRUE, wParam is the control's window
    // handle. From 201 that gives 202, 201, then 1.
    SendMessage(dialog, WM_NEXTDLGCTL, 0, FALSE);
    seen.push_back(GetDlgCtrlID(GetFocus()));
    SendMessage(dialog, WM_NEXTDLGCTL, 1, FALSE);
    seen.push_back(GetDlgCtrlID(GetFocus()));
    SendMessage(dialog, WM_NEXTDLGCTL, GetDlgItem(dialog, 1), TRUE);
    seen.push_back(GetDlgCtrlID(GetFocus()));
    EndDialog(dialog, 0);
    // FALSE because the procedure has set the focus itself; TRUE asks the dialog manager to set
    // it.
    return FALSE;
  };
  DialogBox(instance_, MAKEINTRESOURCE(300), 0, proc);
  EXPECT_EQ(seen, (std::vector<int>{202, 201, 1}));
}

}  // namespace
}  // namespace w16::testing
