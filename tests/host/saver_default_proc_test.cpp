// The saver window's default handling: what wakes it, what it swallows, the
// cursor nudge before a click, and the flags of the wake-up step around a
// password prompt that is cancelled.
#include <gtest/gtest.h>

#include <optional>

#include "host/host.h"
#include "host/saver_fixture.h"

namespace w16::testing {
namespace {

class SaverDefaultProcTest : public SaverTest {
 protected:
  // The saver window alone, without a message loop, for sending it messages.
  HWND CreateSaver() {
    // PrepareHost has to come first: it sets SaverInstance and loads the strings, which WinMain
    // would otherwise have done.
    PrepareHost();
    CreateSaverWindow(instance_, 0, SW_SHOWNORMAL, nullptr);
    return SaverWindow;
  }
  // Gives 0 when no prompt is up, so the probes use it both to find the prompt and to test for it.
  HWND Prompt() { return ActiveWindowCaptioned("Test Saver"); }
};

// The cursor starts at the centre of the 640x480 screen, (320, 240).
TEST_F(SaverDefaultProcTest, WhatWakesTheSaver) {
  struct Case {
    const char* behaviour;
    const char* script;
    std::optional<uint32_t> wakesAt;
  };
  // Distance is the horizontal plus the vertical offset from the captured position, and 4 wakes.
  // From (100, 100), a move to (102, 101) gives 2 + 1 = 3 and one to (102, 102) gives 2 + 2 = 4.
  // In the small moves, (102, 99) and (103, 100) are both at 3, and only (104, 100) reaches 4, at
  // 500 ms. The early deactivation captures (320, 240), so (324, 240) is 4 away.
  const Case cases[] = {
      {"the first move only captures", "100 mousemove 600 400", std::nullopt},
      {"distance 3 stays asleep", "100 mousemove 100 100\n200 mousemove 102 101", std::nullopt},
      {"distance 4 wakes", "100 mousemove 100 100\n200 mousemove 102 102", 200},
      {"4 to the right wakes", "100 mousemove 100 100\n200 mousemove 104 100", 200},
      {"small moves add up from the first position",
       "100 mousemove 100 100\n200 mousemove 101 100\n300 mousemove 102 99\n"
       "400 mousemove 103 100\n500 mousemove 104 100",
       500},
      {"moving back counts from the first position",
       "100 mousemove 100 100\n200 mousemove 103 100\n300 mousemove 100 100\n"
       "400 mousemove 97 100",
       std::nullopt},
      {"deactivation near the reference stays asleep",
       "100 mousemove 100 100\n200 mousemove 102 101\n300 deactivate", std::nullopt},
      {"deactivation before any move captures the reference",
       "100 deactivate\n200 mousemove 324 240", 200},
      {"without it that move only captures", "200 mousemove 324 240", std::nullopt},
      {"a key wakes at once", "100 key A", 100},
      {"a key going up does not", "100 keyup A", std::nullopt},
      {"Alt wakes through the system key", "100 keydown Alt", 100},
      {"a left click wakes", "100 click 10 10 left", 100},
      {"a right click wakes", "100 click 10 10 right", 100},
      {"a middle click wakes", "100 click 10 10 middle", 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.behaviour);
    // Each case needs a fresh start, since the captured position is program state. The limit of
    // 1000 ms ends the runs in which nothing wakes the saver.
    StartSaver(c.script, 1000);
    EXPECT_EQ(RunWinMain("/s"), 0);
    if (c.wakesAt) {
      EXPECT_TRUE(EndedAt(*c.wakesAt));
    } else {
      // The exit code is 0 in both outcomes, so only the run limit tells a saver that stayed
      // asleep from one that woke.
      EXPECT_FALSE(EndedBeforeLimit()) << "woke at " << Now();
    }
  }
}

TEST_F(SaverDefaultProcTest, ClickNudgesTheCursorUpAndAwayFromABlockedCorner) {
  struct Case {
    UINT button;
    POINT at;
    POINT after;
  };
  // The last column is 639 and the last row 479. Normally the cursor goes one right and one up. At
  // (639, 100) x cannot grow, but the step up is movement enough, so x stays. In the corner (639,
  // 479) x goes to 638 instead.
  const Case cases[] = {
      {WM_LBUTTONDOWN, {100, 100}, {101, 99}},
      {WM_RBUTTONDOWN, {639, 479}, {638, 478}},  // blocked on both axes: to the left
      {WM_MBUTTONDOWN, {639, 100}, {639, 99}},   // blocked on one axis only
      {WM_LBUTTONDOWN, {100, 479}, {101, 478}},
  };
  HWND saver = CreateSaver();
  ASSERT_NE(saver, 0);
  PasswordPromptOpen = 1;  // so that only the nudge happens
  for (const Case& c : cases) {
    SetCursorPos(c.at.x, c.at.y);
    EXPECT_EQ(SendMessage(saver, c.button, 0, 0), 0);
    POINT now;
    GetCursorPos(&now);
    EXPECT_EQ(now.x, c.after.x) << "from " << c.at.x << "," << c.at.y;
    EXPECT_EQ(now.y, c.after.y) << "from " << c.at.x << "," << c.at.y;
  }
}

TEST_F(SaverDefaultProcTest, CloseAndScreenSaveCommandsAreSwallowedByTheirWholeValue) {
  struct Case {
    WPARAM command;
    bool closes;
  };
  // SC_CLOSE is 0xF060, and default handling ignores the low four bits of a system command. The
  // saver compares the whole value, so 0xF061 is not swallowed, goes on to default handling and
  // closes the window.
  for (Case c : {Case{SC_CLOSE, false}, Case{SC_SCREENSAVE, false}, Case{SC_CLOSE | 1, true}}) {
    // The last case destroys its window, so each case starts a session of its own.
    StartSaver();
    HWND saver = CreateSaver();
    EXPECT_EQ(SendMessage(saver, WM_SYSCOMMAND, c.command, 0), 0);
    EXPECT_EQ(!IsWindow(saver), c.closes) << "command " << std::hex << c.command;
  }
}

TEST_F(SaverDefaultProcTest, CursorIsHiddenOverTheSaver) {
  HWND saver = CreateSaver();
  SendMessage(saver, WM_SETCURSOR, saver, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  // SetCursor returns the cursor set before, so 0 means that the saver had set none.
  EXPECT_EQ(SetCursor(LoadCursor(0, IDC_ARROW)), 0);
}

TEST_F(SaverDefaultProcTest, AltF4WakesButThePromptIgnoresTheCloseItProduces) {
  // Alt going down already wakes the saver, so the prompt is up by the time F4 arrives and the
  // close goes to the prompt. It must survive that to take the password at 200 and 300.
  StartSaver("100 key Alt+F4\n200 type abc\n300 key Enter\n");
  ProtectWith("abc");
  At(150, [&] {
    EXPECT_NE(Prompt(), 0) << "the prompt is still up";
    EXPECT_EQ(PasswordPromptOpen, 1);
  });
  EXPECT_EQ(RunWinMain("/s"), 0);
  EXPECT_TRUE(EndedAt(300));
}

// The move at 200 is 10 from the reference and opens the prompt. Cancelling clears CursorCaptured,
// so the move at 400 sets (300, 300) as the new reference. Measured from the old one it would be
// 400 away and bring the prompt straight back. The move at 500 is 2 + 1 = 3 from the new
// reference.
TEST_F(SaverDefaultProcTest, PromptCancelledAfterAMoveLetsTheNextMoveOnlyCapture) {
  StartSaver(
      "100 mousemove 100 100\n200 mousemove 110 100\n300 key Escape\n"
      "400 mousemove 300 300\n500 mousemove 302 301\n",
      1000);
  ProtectWith("abc");
  At(250, [&] { EXPECT_NE(Prompt(), 0); });
  At(350, [&] {
    EXPECT_EQ(PasswordPromptOpen, 0);
    EXPECT_EQ(CursorCaptured, 0);
    EXPECT_EQ(GetFocus(), SaverWindow);
  });
  At(450, [&] {
    EXPECT_EQ(PasswordPromptOpen, 0) << "a far move after the cancel only captured";
    EXPECT_EQ(FirstCursorPos.x, 300);
    EXPECT_EQ(FirstCursorPos.y, 300);
  });
  At(550, [&] { EXPECT_EQ(PasswordPromptOpen, 0) << "measured from the new reference"; });
  RunWinMain("/s");
  // The password is never given, so the run can only stop at its limit.
  EXPECT_FALSE(EndedBeforeLimit());
}

// Here a key woke the saver, not a move, so the cancel leaves CursorCaptured set and (100, 100) in
// force. The move at 400 is then 4 away and opens a second prompt, which stays up until the run
// limit.
TEST_F(SaverDefaultProcTest, PromptCancelledAfterAKeyKeepsTheReference) {
  StartSaver("100 mousemove 100 100\n200 key A\n300 key Escape\n400 mousemove 104 100\n", 1000);
  ProtectWith("abc");
  At(350, [&] {
    EXPECT_EQ(PasswordPromptOpen, 0);
    EXPECT_EQ(CursorCaptured, 1);
    EXPECT_EQ(FirstCursorPos.x, 100);
  });
  At(450, [&] { EXPECT_NE(Prompt(), 0) << "4 from the old reference wakes again"; });
  RunWinMain("/s");
  EXPECT_FALSE(EndedBeforeLimit());
}

TEST_F(SaverDefaultProcTest, KeysAndClicksReachingTheSaverWhileThePromptIsUpAreSwallowed) {
  StartSaver("100 key A\n300 type abc\n400 key Enter\n");
  ProtectWith("abc");
  At(200, [&] {
    HWND prompt = Prompt();
    ASSERT_NE(prompt, 0);
    // These messages go straight to the saver window, past the prompt that has the input, because
    // scripted keys would reach the prompt.
    EXPECT_EQ(SendMessage(SaverWindow, WM_KEYDOWN, 'B', 0), 0);
    EXPECT_EQ(SendMessage(SaverWindow, WM_SYSKEYDOWN, VK_MENU, 0), 0);
    EXPECT_EQ(SendMessage(SaverWindow, WM_LBUTTONDOWN, 0, 0), 0);
    // A second prompt would run its own message loop inside SendMessage, and the clock would have
    // moved on before the call returned.
    EXPECT_EQ(Now(), 200u) << "no second prompt ran";
    EXPECT_EQ(GetActiveWindow(), prompt);
  });
  EXPECT_EQ(RunWinMain("/s"), 0);
  EXPECT_TRUE(EndedAt(400));
}

}  // namespace
}  // namespace w16::testing
