// The configure dialog, run modally by the platform's dialog manager and
// driven by a script of steps, each run from a timer inside whichever modal
// loop is running at the time, as a user at the keyboard would act.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "lumiweave_fixture.h"
#include "support/dialog_texts.h"
#include "support/unprivileged.h"

namespace lumiweave_test {
namespace {

using Step = std::function<void(HWND dialog)>;

constexpr UINT kStepTimer = 1;
constexpr UINT kReaperTimer = 2;
std::vector<Step> Steps;
size_t NextStep;
HWND ScriptDialog;

// The next step is armed before this one runs, so that a step that opens a
// message box is followed by a step inside the box's loop.
void RunStep(HWND, UINT, UINT, DWORD) {
  KillTimer(0, kStepTimer);
  if (NextStep == 0) ScriptDialog = GetActiveWindow();
  const size_t step = NextStep++;
  if (NextStep < Steps.size()) SetTimer(0, kStepTimer, 10, RunStep);
  Steps[step](ScriptDialog);
}

// A script that fails to close the dialog fails the test instead of hanging it.
void Reap(HWND, UINT, UINT, DWORD) {
  KillTimer(0, kReaperTimer);
  ADD_FAILURE() << "the dialog was still open";
  EndDialog(ScriptDialog, -1);
}

struct Box {
  std::string caption, text;
};

// Reads the message box that is up and closes it with OK.
Box CloseActiveBox() {
  HWND box = GetActiveWindow();
  char text[300] = "";
  Box seen;
  GetWindowText(box, text, sizeof text);
  seen.caption = text;
  GetDlgItemText(box, -1, text, sizeof text);
  seen.text = text;
  SendMessage(box, WM_COMMAND, IDOK, 0);
  return seen;
}

class ConfigureTest : public LumiweaveTest {
 protected:
  // Runs dialog 2003 through the steps; the last must end it.
  int16_t RunDialog(std::vector<Step> steps) {
    Steps = std::move(steps);
    NextStep = 0;
    ScriptDialog = 0;
    SetTimer(0, kStepTimer, 10, RunStep);
    SetTimer(0, kReaperTimer, 60000, Reap);
    const int16_t result =
        DialogBox(instance_, MAKEINTRESOURCE(DLG_SCRNSAVECONFIGURE), 0, SCREENSAVERCONFIGUREDIALOG);
    KillTimer(0, kReaperTimer);
    EXPECT_EQ(NextStep, Steps.size()) << "steps left over";
    return result;
  }

  static std::string Setting(const char* key) {
    char text[40];
    GetPrivateProfileString("ScreenSaver.Lumiweave", key, "(absent)", text, sizeof text,
                            "control.ini");
    return text;
  }

  static void Command(HWND dialog, WPARAM id) {
    SendMessage(dialog, WM_COMMAND, id, MAKELPARAM(GetDlgItem(dialog, id), BN_CLICKED));
  }
  static void Cancel(HWND dialog) { Command(dialog, IDCANCEL); }
  static UINT Number(HWND dialog, int16_t id) {
    BOOL translated;
    return GetDlgItemInt(dialog, id, &translated, FALSE);
  }
};

TEST_F(ConfigureTest, OpensWithTheDefaultsAndCancelWritesNothing) {
  Start();
  const int16_t result = RunDialog({[](HWND dialog) {
    EXPECT_EQ(Number(dialog, 101), 50u);
    EXPECT_EQ(Number(dialog, 1006), 3u);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 108), 0u);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 109)));
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 101)) << "the first control that takes the focus";
    Cancel(dialog);
  }});
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Setting("Speed"), "(absent)");
  EXPECT_EQ(Setting("RibbonWidth"), "(absent)");
  EXPECT_EQ(Setting("PWProtected"), "(absent)");
}

TEST_F(ConfigureTest, OpensWithWhatTheFileHolds) {
  Start();
  WriteSetting("Speed", "20");
  WriteSetting("RibbonWidth", "9");
  WriteSetting("PWProtected", "1");
  RunDialog({[](HWND dialog) {
    EXPECT_EQ(Number(dialog, 101), 20u);
    EXPECT_EQ(Number(dialog, 1006), 9u);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 108), 1u);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 109)));
    Cancel(dialog);
  }});
}

TEST_F(ConfigureTest, TheCheckBoxSwitchesSetPasswordAtOnce) {
  Start();
  RunDialog({[](HWND dialog) {
    for (UINT expected : {1u, 0u, 1u}) {
      Command(dialog, 108);
      EXPECT_EQ(IsDlgButtonChecked(dialog, 108), expected);
      EXPECT_EQ(IsWindowEnabled(GetDlgItem(dialog, 109)) != 0, expected != 0);
    }
    Cancel(dialog);
  }});
  EXPECT_EQ(Setting("PWProtected"), "(absent)");
}

TEST_F(ConfigureTest, OkWritesAllThreeSettingsEveryTime) {
  const struct {
    const char* speed;  // null: as the dialog shows it
    const char* ribbonWidth;
    bool tick;
    const char* writtenSpeed;
    const char* writtenRibbonWidth;
    const char* writtenPWProtected;
  } cases[] = {
      {nullptr, nullptr, false, "50", "3", "0"},
      {"75", "12", true, "75", "12", "1"},
      {"", "abc", false, "0", "0", "0"},  // no number gives 0
      {"65535", "70000", false, "65535", "0", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << (c.speed ? c.speed : "as shown"));
    Start();
    const int16_t result = RunDialog({[&c](HWND dialog) {
      if (c.speed) SetDlgItemText(dialog, 101, c.speed);
      if (c.ribbonWidth) SetDlgItemText(dialog, 1006, c.ribbonWidth);
      if (c.tick) Command(dialog, 108);
      Command(dialog, IDOK);
    }});
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Setting("Speed"), c.writtenSpeed);
    EXPECT_EQ(Setting("RibbonWidth"), c.writtenRibbonWidth);
    EXPECT_EQ(Setting("PWProtected"), c.writtenPWProtected);
    w16::EndSession();
  }
}

TEST_F(ConfigureTest, FocusIsOnOkAfterSetPasswordCloses) {
  Start();
  WriteSetting("PWProtected", "1");
  RunDialog({
      [](HWND dialog) { Command(dialog, 109); },
      [](HWND dialog) {
        // Inside the change-password dialog's loop, if it could open.
        if (HWND open = GetActiveWindow(); open != dialog) Cancel(open);
      },
      [](HWND dialog) {
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDOK));
        Cancel(dialog);
      },
  });
}

TEST_F(ConfigureTest, AboutShowsTheCreditsOverTheDialog) {
  Start();
  Box about;
  RunDialog({
      [](HWND dialog) { Command(dialog, 111); },
      [&about](HWND) { about = CloseActiveBox(); },
      [](HWND dialog) { Cancel(dialog); },
  });
  EXPECT_EQ(about.caption, "Lumiweave");
  EXPECT_NE(about.text.find("Lumiweave"), std::string::npos) << about.text;
}

// F1 goes through the program's message-filter hook, which posts the help
// message to the dialog.
TEST_F(ConfigureTest, F1ShowsTheHelpBoxAndLeavesTheDialogOpen) {
  Start();
  HelpMessage = RegisterWindowMessage(SaverSectionName);
  HelpHookInstance = MakeProcInstance(HELPMESSAGEFILTERHOOKFUNCTION, instance_);
  NextHelpHook = SetWindowsHook(WH_MSGFILTER, HelpHookInstance);
  Box help;
  const int16_t result = RunDialog({
      [](HWND dialog) { PostMessage(GetDlgItem(dialog, 101), WM_KEYDOWN, VK_F1, 0); },
      [&help](HWND) { help = CloseActiveBox(); },
      [](HWND dialog) {
        EXPECT_TRUE(IsWindowVisible(dialog));
        Cancel(dialog);
      },
  });
  UnhookWindowsHook(WH_MSGFILTER, HelpHookInstance);
  FreeProcInstance(HelpHookInstance);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(help.caption, "Lumiweave");
  EXPECT_EQ(help.text, "Insert your call to WinHelp() here.");
}

// Every nonzero value is protection on: the box shows it ticked, and what
// OK stores is 0 or 1, so one click always turns protection off.
TEST_F(ConfigureTest, AnyNonzeroPWProtectedIsTickedAndStoredAsZeroOrOne) {
  const struct {
    const char* stored;  // null: no key
    bool ticked;
  } cases[] = {{nullptr, false}, {"0", false},    {"1", true},  {"2", true},        {"3", true},
               {"-1", true},     {"65535", true}, {"4x", true}, {"garbage", false}, {"", false}};
  for (const auto& c : cases) {
    for (bool click : {false, true}) {
      SCOPED_TRACE(std::string(c.stored ? c.stored : "(absent)") + (click ? ", clicked" : ""));
      Start();
      if (c.stored) WriteSetting("PWProtected", c.stored);
      bool ticked = false, enabled = false;
      EXPECT_EQ(RunDialog({[&, click](HWND dialog) {
                  ticked = IsDlgButtonChecked(dialog, IDC_PASSWORD_PROTECTED) != 0;
                  enabled = IsWindowEnabled(GetDlgItem(dialog, IDC_SET_PASSWORD)) != 0;
                  if (click) Command(dialog, IDC_PASSWORD_PROTECTED);
                  Command(dialog, IDOK);
                }}),
                1);
      EXPECT_EQ(ticked, c.ticked);
      EXPECT_EQ(enabled, c.ticked);
      EXPECT_EQ(Setting("PWProtected"), (c.ticked != click) ? "1" : "0");
    }
  }
}

// Settings that cannot be written: OK says so and the dialog stays open;
// Cancel then ends it.
TEST_F(ConfigureTest, SettingsThatCannotBeSavedAreReportedAndTheDialogStaysOpen) {
  namespace fs = std::filesystem;
  enum Seen { kMessage = 1, kStillOpen = 2, kCancelled = 4 };
  auto run = [this] {
    int seen = 0;
    const int16_t result = RunDialog({
        [](HWND dialog) { Command(dialog, IDOK); },  // the next step runs in the box's loop
        [&seen](HWND) {
          HWND box = GetActiveWindow();
          if (w16::testing::ShowsText(box, SettingsNotSavedText)) seen |= kMessage;
          CloseActiveBox();
        },
        [&seen](HWND dialog) {
          if (GetActiveWindow() == dialog) seen |= kStillOpen;
          Cancel(dialog);
        },
    });
    if (result == 0) seen |= kCancelled;
    return seen;
  };
  {
    SCOPED_TRACE("a directory named control.ini");
    Start();
    fs::create_directory(profileDir_ / "control.ini");
    EXPECT_EQ(run(), kMessage | kStillOpen | kCancelled);
    EXPECT_TRUE(fs::is_empty(profileDir_ / "control.ini"));
  }
  {
    SCOPED_TRACE("a read-only profile folder");
    Start();
    WriteSetting("Speed", "20");
    fs::permissions(profileDir_, fs::perms::owner_read | fs::perms::owner_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
    EXPECT_EQ(w16::testing::RunUnprivileged(run), kMessage | kStillOpen | kCancelled);
    fs::permissions(profileDir_, fs::perms::owner_all);
    EXPECT_EQ(Setting("Speed"), "20");
    EXPECT_EQ(Setting("RibbonWidth"), "(absent)");
  }
}

}  // namespace
}  // namespace lumiweave_test
