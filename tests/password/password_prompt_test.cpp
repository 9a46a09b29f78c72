// The password prompt of a running saver and the incorrect-password notice,
// driven by the keyboard through the whole program.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/host.h"
#include "host/saver_fixture.h"
#include "password/help_recorder.h"
#include "password/password.h"
#include "password/templates.h"

namespace w16::testing {
namespace {

class PasswordPromptTest : public SaverTest {};

// A null window counts as showing nothing, so Prompt and Notice can pass on a failed lookup
// unchecked.
bool Shows(HWND window, const char* text) {
  auto texts = ChildTexts(window);
  return window && std::find(texts.begin(), texts.end(), text) != texts.end();
}
// The prompt and the notice are both looked up under the caption "Test Saver", so only the text of
// a child control tells them apart. The result is 0 when neither caption nor text fits.
HWND Prompt() {
  HWND w = ActiveWindowCaptioned("Test Saver");
  return Shows(w, PasswordPromptText) ? w : 0;
}
HWND Notice() {
  HWND w = ActiveWindowCaptioned("Test Saver");
  return Shows(w, InvalidPasswordText) ? w : 0;
}

TEST_F(PasswordPromptTest, RightPasswordClosesTheSaver) {
  struct Case {
    const char* behaviour;
    const char* stored;  // null: as stored from "Secret"
    const char* typed;
  };
  // These strings must outlive the loop, because the cases keep bare c_str() pointers into them.
  std::string twenty = Scrambled("abcdefghijklmnopqrst");
  std::string twentyPlus = twenty + "XYZZY";
  std::string otherCase = OtherCase(Scrambled("Secret"));
  const Case cases[] = {
      {"typed in another letter case", nullptr, "sECRET"},
      {"stored in another letter case", otherCase.c_str(), "Secret"},
      {"a stored value is read as its first 20 bytes", twentyPlus.c_str(), "abcdefghijklmnopqrst"},
      {"a 21st typed character is refused", twenty.c_str(), "abcdefghijklmnopqrstu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.behaviour);
    StartSaver(std::string("100 key A\n200 type ") + c.typed + "\n300 key Enter\n");
    ProtectWith("Secret");
    // Comes after ProtectWith, so that the case's own stored text is the one in place when the
    // saver starts.
    if (c.stored) WriteProfile(kSharedSection, "Password", c.stored);
    EXPECT_EQ(RunWinMain("/s"), 0);
    EXPECT_TRUE(EndedAt(300));
  }
}

TEST_F(PasswordPromptTest, WrongPasswordShowsTheNoticeAndTheSaverRunsOn) {
  for (const char* dismiss : {"key Enter", "key Escape", "key Alt+F4"}) {
    SCOPED_TRACE(dismiss);
    // A refused password leaves the saver running, so the run needs the limit of 1000 to come to
    // an end.
    StartSaver(std::string("100 key A\n200 type nope\n300 key Enter\n400 ") + dismiss + "\n", 1000);
    ProtectWith("Secret");
    // 350 falls between the Enter that submits the wrong password at 300 and the key that
    // dismisses the notice at 400; the second look at 450 follows the dismissal.
    At(350, [&] {
      HWND notice = Notice();
      ASSERT_NE(notice, 0);
      EXPECT_EQ(NoticeShowing, TRUE);
      EXPECT_TRUE(IsWindowVisible(notice));
      EXPECT_EQ(IconOf(notice, 108), LoadIcon(0, IDI_HAND));
    });
    At(450, [&] {
      EXPECT_EQ(Notice(), 0);
      EXPECT_EQ(PasswordPromptOpen, 0) << "one try per prompt";
      EXPECT_EQ(GetActiveWindow(), SaverWindow);
    });
    RunWinMain("/s");
    EXPECT_FALSE(EndedBeforeLimit());
  }
}

TEST_F(PasswordPromptTest, WithNoPasswordSetOnlyAnEmptyEntryIsAccepted) {
  StartSaver("100 key A\n200 key Enter\n");
  ProtectWith(nullptr);
  EXPECT_EQ(RunWinMain("/s"), 0);
  EXPECT_TRUE(EndedAt(200));

  StartSaver("100 key A\n200 type x\n300 key Enter\n", 1000);
  At(350, [] { EXPECT_NE(Notice(), 0); });
  RunWinMain("/s");
  EXPECT_FALSE(EndedBeforeLimit());
}

TEST_F(PasswordPromptTest, F1DoesNothing) {
  StartSaver("100 key A\n200 key F1\n300 type Secret\n400 key Enter\n");
  ProtectWith("Secret");
  // Looks between F1 at 200 and the typing at 300: a help window would have taken the activation,
  // and Prompt() would give 0.
  At(250, [] { EXPECT_NE(Prompt(), 0) << "nothing came up over the prompt"; });
  EXPECT_EQ(RunWinMain("/s"), 0);
  EXPECT_TRUE(EndedAt(400));
  EXPECT_TRUE(HelpCalls().empty());
}

// An odd-sized screen shows the signed division that truncates.
TEST_F(PasswordPromptTest, PromptIsCentredLimitedKeepsTheActivationAndCannotBeClosed) {
  StartSaver("100 key A\n150 type abcdefghijklmnopqrstuvwxy\n300 key Escape\n", 1000, 641, 479);
  ProtectWith("Secret");
  At(200, [&] {
    HWND prompt = Prompt();
    ASSERT_NE(prompt, 0);
    RECT r;
    GetWindowRect(prompt, &r);
    int16_t width = static_cast<int16_t>(r.right - r.left);
    int16_t height = static_cast<int16_t>(r.bottom - r.top);
    // 641 / 2 gives 320 and 479 / 2 gives 239. Half the prompt's own size, truncated separately,
    // is then taken off: a prompt 201 wide would start at 320 - 100 = 220.
    EXPECT_EQ(r.left, 320 - width / 2);
    EXPECT_EQ(r.top, 239 - height / 2);

    // The script has typed 25 letters by now, so five of them were refused.
    EXPECT_EQ(GetWindowTextLength(GetDlgItem(prompt, 107)), 20) << "the field takes 20 characters";
    EXPECT_EQ(IconOf(prompt, 108), LoadIcon(0, IDI_EXCLAMATION));

    // EnableMenuItem returns the item's previous state, which is how the test reads whether Close
    // was already greyed. Passing the same flags leaves a greyed item as it was.
    UINT closeState = EnableMenuItem(GetSystemMenu(prompt, FALSE), SC_CLOSE,
                                     MF_BYCOMMAND | MF_GRAYED | MF_DISABLED);
    EXPECT_EQ(closeState, MF_GRAYED | MF_DISABLED);

    SetActiveWindow(SaverWindow);
    EXPECT_EQ(GetActiveWindow(), prompt) << "the prompt keeps the activation";
    // Each of these commands would normally close the window or lead the activation elsewhere, so
    // the prompt must swallow them all.
    for (WPARAM command : {SC_CLOSE, SC_NEXTWINDOW, SC_TASKLIST}) {
      SendMessage(prompt, WM_SYSCOMMAND, command, 0);
      EXPECT_EQ(GetActiveWindow(), prompt) << "command " << std::hex << command;
    }
  });
  RunWinMain("/s");
  EXPECT_FALSE(EndedBeforeLimit());
}

}  // namespace
}  // namespace w16::testing
