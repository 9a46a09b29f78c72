// The configure dialog, run modally by the platform's dialog manager and
// driven from a timer inside its loop, as a user at the keyboard would.
#include <functional>
#include <string>

#include "lumiweave_fixture.h"

namespace lumiweave_test {
namespace {

// A timer procedure has no parameter for user data, so RunDialog hands its script over here and
// must set it before it starts the timer.
std::function<void(HWND)> DialogScript;
// With no window given, SetTimer picks the id itself, so the ids it returns are kept for
// KillTimer.
UINT ScriptTimer;
UINT ReaperTimer;

void RunScript(HWND, UINT, UINT, DWORD) {
  // The timer is stopped first so that the script runs once, even if it enters a message loop of
  // its own. The dialog's modal loop dispatches this call, so the active window is the dialog.
  KillTimer(0, ScriptTimer);
  DialogScript(GetActiveWindow());
}

// A script that fails to close the dialog fails the test instead of hanging it.
void Reap(HWND, UINT, UINT, DWORD) {
  KillTimer(0, ReaperTimer);
  ADD_FAILURE() << "the dialog was still open";
  // Makes DialogBox return -1, which is neither the 1 of OK nor the 0 of Cancel.
  EndDialog(GetActiveWindow(), -1);
}

class ConfigureTest : public LumiweaveTest {
 protected:
  // Runs dialog 2003; the script runs once the dialog is up and must end it.
  int16_t RunDialog(std::function<void(HWND)> script) {
    DialogScript = std::move(script);
    ScriptTimer = SetTimer(0, 1, 10, RunScript);
    ReaperTimer = SetTimer(0, 2, 60000, Reap);
    EXPECT_NE(ScriptTimer, 0);
    const int16_t result = DialogBox(instance_, MAKEINTRESOURCE(DLG_SCRNSAVECONFIGURE), 0,
                                     SCREENSAVERCONFIGUREDIALOG);
    // Left running, the reaper could go off in a later dialog.
    KillTimer(0, ReaperTimer);
    return result;
  }

  std::string Setting(const char* key) {
    char text[40];
    // The default text tells a key that was not written from one that holds a value.
    GetPrivateProfileString("ScreenSaver.Lumiweave", key, "(absent)", text, sizeof text,
                            "control.ini");
    return text;
  }

  // Sends the dialog the message a click on the control would cause, with the control's handle and
  // BN_CLICKED packed in lParam. The button itself gets no click, so a change of its tick is the
  // dialog's own doing.
  static void Command(HWND dialog, WPARAM id) {
    SendMessage(dialog, WM_COMMAND, id, MAKELPARAM(GetDlgItem(dialog, id), BN_CLICKED));
  }
};

TEST_F(ConfigureTest, OpensWithTheDefaultsAndCancelWritesNothing) {
  Start();
  const int16_t result = RunDialog([](HWND dialog) {
    BOOL translated;
    EXPECT_EQ(GetDlgItemInt(dialog, 101, &translated, FALSE), 50u);
    EXPECT_EQ(GetDlgItemInt(dialog, 1006, &translated, FALSE), 3u);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 108), 0u);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 109)));
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 101)) << "the first control that takes the focus";
    Command(dialog, IDCANCEL);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Setting("Speed"), "(absent)");
  EXPECT_EQ(Setting("PWProtected"), "(absent)");
}

TEST_F(ConfigureTest, TheCheckBoxSwitchesSetPasswordAtOnce) {
  Start();
  RunDialog([](HWND dialog) {
    for (UINT expected : {1u, 0u, 1u}) {
      Command(dialog, 108);
      EXPECT_EQ(IsDlgButtonChecked(dialog, 108), expected);
      EXPECT_EQ(IsWindowEnabled(GetDlgItem(dialog, 109)) != 0, expected != 0);
    }
    Command(dialog, IDCANCEL);
  });
  EXPECT_EQ(Setting("PWProtected"), "(absent)");
}

TEST_F(ConfigureTest, OkWritesAllThreeSettingsEveryTime) {
  // Null leaves a field as the dialog filled it. 65535 is the largest number taken; 70000 is past
  // it and is stored as 0, like text without digits.
  const struct {
    const char* speed;
    const char* ribbonWidth;
    bool tick;
    const char* writtenSpeed;
    const char* writtenRibbonWidth;
    const char* writtenPWProtected;
  } cases[] = {
      {nullptr, nullptr, false, "50", "3", "0"},  // unchanged
      {"75", "12", true, "75", "12", "1"},
      {"", "abc", false, "0", "0", "0"},  // no number gives 0
      {"65535", "70000", false, "65535", "0", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << (c.speed ? c.speed : "as shown"));
    Start();
    const int16_t result = RunDialog([&c](HWND dialog) {
      if (c.speed) SetDlgItemText(dialog, 101, c.speed);
      if (c.ribbonWidth) SetDlgItemText(dialog, 1006, c.ribbonWidth);
      if (c.tick) Command(dialog, 108);
      Command(dialog, IDOK);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Setting("Speed"), c.writtenSpeed);
    EXPECT_EQ(Setting("RibbonWidth"), c.writtenRibbonWidth);
    EXPECT_EQ(Setting("PWProtected"), c.writtenPWProtected);
    w16::EndSession();
  }
}

TEST_F(ConfigureTest, OpensWithWhatTheFileHolds) {
  Start();
  // None of these equals its default of 50, 3 or 0, so defaults cannot pass for the stored values.
  WriteSetting("Speed", "20");
  WriteSetting("RibbonWidth", "9");
  WriteSetting("PWProtected", "1");
  RunDialog([](HWND dialog) {
    BOOL translated;
    EXPECT_EQ(GetDlgItemInt(dialog, 101, &translated, FALSE), 20u);
    EXPECT_EQ(GetDlgItemInt(dialog, 1006, &translated, FALSE), 9u);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 108), 1u);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 109)));
    Command(dialog, IDCANCEL);
  });
}

}  // namespace
}  // namespace lumiweave_test
