// F1 in a dialog becomes the help message, posted to the dialog window
// itself; other hook codes and messages go their usual way.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/host.h"
#include "host/saver_fixture.h"
#include "support/test_saver/test_saver.h"

namespace w16::testing {
namespace {

class HelpHookTest : public SaverTest {};

// A global, because a hook procedure has no room for test data. It has to be set to 0 before each
// case.
int previousHookCalls = 0;
LRESULT PreviousHook(int16_t, WPARAM, LPMSG) {
  ++previousHookCalls;
  // 42 differs from the 0 and 1 that the help hook answers by itself, so the result alone shows
  // which way a call went.
  return 42;
}

TEST_F(HelpHookTest, F1ClimbsFromTheControlToTheFirstWindowThatIsNoChild) {
  HelpMessage = RegisterWindowMessage(kSaverSection);
  HWND dialog = RecorderWindow(WS_POPUP | WS_VISIBLE);
  // The field is two levels below the dialog, so a help message posted to the direct parent would
  // land on the group and fail the check on the window.
  HWND group = CreateWindowEx(0, "Recorder", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, dialog, 1,
                              instance_, nullptr);
  HWND field = CreateWindowEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 40, 10, group, 2,
                              instance_, nullptr);
  MSG f1{field, WM_KEYDOWN, VK_F1, 0, 0, {0, 0}};

  EXPECT_EQ(HELPMESSAGEFILTERHOOKFUNCTION(MSGF_DIALOGBOX, 0, &f1), 1) << "the key is consumed";

  std::vector<MSG> help;
  // The help message is posted, not sent, so it shows up only when the queue is drained. Other
  // messages in the queue are dispatched and not counted.
  for (MSG m; PeekMessage(&m, 0, 0, 0, PM_REMOVE);) {
    if (m.message == HelpMessage) help.push_back(m);
    DispatchMessage(&m);
  }
  ASSERT_EQ(help.size(), 1u);
  EXPECT_EQ(help[0].hwnd, dialog);
  EXPECT_EQ(help[0].wParam, 0);
  EXPECT_EQ(help[0].lParam, 0);
}

TEST_F(HelpHookTest, OtherCodesAndMessagesGoTheirUsualWay) {
  struct Case {
    int16_t code;
    UINT message;
    WPARAM key;
    LRESULT result;
    bool passedOn;
  };
  // A result of 42 goes with passedOn: code -1, the key A and F1 going up reach the previous hook.
  // Message box and menu codes answer 0 without reaching it, and F1 in a dialog answers 1.
  const Case cases[] = {
      {-1, WM_KEYDOWN, VK_F1, 42, true},           {MSGF_MESSAGEBOX, WM_KEYDOWN, VK_F1, 0, false},
      {MSGF_MENU, WM_KEYDOWN, VK_F1, 0, false},    {MSGF_DIALOGBOX, WM_KEYDOWN, 'A', 42, true},
      {MSGF_DIALOGBOX, WM_KEYUP, VK_F1, 42, true}, {MSGF_DIALOGBOX, WM_KEYDOWN, VK_F1, 1, false},
  };
  HelpMessage = RegisterWindowMessage(kSaverSection);
  NextHelpHook = PreviousHook;
  HWND dialog = RecorderWindow();
  for (const Case& c : cases) {
    previousHookCalls = 0;
    MSG msg{dialog, c.message, c.key, 0, 0, {0, 0}};
    EXPECT_EQ(HELPMESSAGEFILTERHOOKFUNCTION(c.code, 0, &msg), c.result) << "code " << c.code;
    EXPECT_EQ(previousHookCalls, c.passedOn ? 1 : 0) << "code " << c.code;
  }
}

// Through the real hook and keyboard: F1 on the configure dialog's edit field
// reaches the dialog, which answers with its help box.
TEST_F(HelpHookTest, F1InTheConfigureDialogShowsItsHelp) {
  // F1 at 100 opens the help box, the probe looks at 150, Enter at 200 closes the box and Escape
  // at 300 ends the dialog.
  StartSaver("100 key F1\n200 key Enter\n300 key Escape\n");
  At(150, [&] {
    HWND box = ActiveWindowCaptioned("Test Saver");
    ASSERT_NE(box, 0) << "the help box is up";
    EXPECT_THAT(ChildTexts(box), ::testing::Contains(test_saver::kHelpText));
    EXPECT_EQ(TextOf(GetParent(box)), "Test Saver Setup");
  });
  EXPECT_EQ(RunWinMain("/c"), 1);
  EXPECT_TRUE(EndedAt(300));
}

}  // namespace
}  // namespace w16::testing
