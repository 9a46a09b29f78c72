// The program entry: the command line picks the mode, the exit codes, the
// pen registration and the tear-down.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "host/host.h"
#include "host/saver_fixture.h"
#include "kernel/module.h"
#include "support/test_saver/test_saver.h"

namespace w16::testing {
namespace {

class WinMainTest : public SaverTest {};

// The two configure modes differ only in the dialog's owner: the window active at the start, or
// none.
enum class Mode { Run, ConfigureOwned, ConfigureAlone };

TEST_F(WinMainTest, CommandLineChoosesTheMode) {
  struct Case {
    const char* line;
    HINSTANCE previous;
    Mode mode;
  };
  // The switch has to be the whole line that is left once setting options are taken off: one
  // letter in either case, with at most one "/" or "-" before it. A blank or a suffix, as in "/s "
  // or "/s:123", makes it no match, and the dialog opens without an owner.
  const Case cases[] = {
      {"/s", 0, Mode::Run},
      {"-S", 0, Mode::Run},
      {"s", 0, Mode::Run},
      {"/c", 0, Mode::ConfigureOwned},
      {"-C", 0, Mode::ConfigureOwned},
      {"c", 0, Mode::ConfigureOwned},
      {" /s", 0, Mode::ConfigureAlone},
      {"/s ", 0, Mode::ConfigureAlone},
      {"/s:123", 0, Mode::ConfigureAlone},
      {"/c:456", 0, Mode::ConfigureAlone},
      {"", 0, Mode::ConfigureAlone},
      {"x", 0, Mode::ConfigureAlone},
      {"/c", 1, Mode::ConfigureOwned},  // a running copy does not matter here
      {"/s --count 3", 0, Mode::Run},   // setting options are taken off first
      {"--flag /c", 0, Mode::ConfigureOwned},
      {"/s  --count=3 --no-flag", 0, Mode::Run},
      {"/s --bogus", 0, Mode::ConfigureAlone},  // no setting: left for the switches
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("command line '") + c.line + "'");
    StartSaver("100 key Escape\n", 5000);
    // This window is active when WinMain starts, so it is the owner that the switch c should give
    // the dialog.
    HWND controlPanel = RecorderWindow();
    ASSERT_EQ(GetActiveWindow(), controlPanel);

    int16_t code = RunWinMain(c.line, c.previous);

    // Ending at 100, not at the limit of 5000, shows that the mode really ran its loop until the
    // key.
    EXPECT_TRUE(EndedAt(100)) << "Escape ends either mode";
    if (c.mode == Mode::Run) {
      EXPECT_EQ(code, 0);
      EXPECT_NE(SaverWindow, 0);
      EXPECT_EQ(test_saver::ConfigureRuns, 0);
    } else {
      EXPECT_EQ(code, 1);
      EXPECT_EQ(SaverWindow, 0);
      EXPECT_EQ(test_saver::ConfigureRuns, 1);
      EXPECT_EQ(test_saver::ConfigureOwner, c.mode == Mode::ConfigureOwned ? controlPanel : 0);
    }
  }
}

// The options hold for the run and are never written.
TEST_F(WinMainTest, SettingOptionsOverrideTheStoredSettingsForTheRun) {
  StartSaver("100 key Escape\n", 5000);
  WriteProfile(kSaverSection, "Count", "9");
  EXPECT_EQ(RunWinMain("/s --count 3 --no-flag"), 0);
  EXPECT_EQ(test_saver::Count, 3);
  EXPECT_EQ(test_saver::Flag, 0);
  EXPECT_EQ(ReadProfile(kSaverSection, "Count"), "9");
  EXPECT_EQ(ReadProfile(kSaverSection, "Flag"), "<absent>");

  // The second run uses the same profile folder with the program state reset. Count 9 and Flag 1
  // show that nothing of the first run's options was kept, on disk or in memory.
  StartSaver("100 key Escape\n", 5000);
  WriteProfile(kSaverSection, "Count", "9");
  EXPECT_EQ(RunWinMain("/s"), 0);
  EXPECT_EQ(test_saver::Count, 9) << "no option: what is stored";
  EXPECT_EQ(test_saver::Flag, 1) << "no option: the default";
}

TEST_F(WinMainTest, BadSettingOptionEndsWithStatusTwoBeforeAnyMode) {
  // One line for each kind of refusal: a number out of range, a value given to a check box, and a
  // missing number. Status 2 is apart from the 0 of a saver run and the 1 of configure mode.
  for (const char* line : {"/s --count 501", "/c --flag=1", "--count"}) {
    SCOPED_TRACE(line);
    StartSaver("100 key Escape\n", 5000);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunWinMain(line), 2);
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), ::testing::StartsWith("Test Saver: --"));
    EXPECT_EQ(SaverWindow, 0);
    EXPECT_EQ(test_saver::ConfigureRuns, 0);
  }
}

TEST_F(WinMainTest, RunModeCopyBesideARunningOneEndsAtOnceAndCreatesNothing) {
  // Any previous instance other than 0 stands for a running copy. The clock still at 0 shows that
  // no message loop waited for anything.
  EXPECT_EQ(RunWinMain("/s", 1), 0);
  EXPECT_TRUE(EndedAt(0));
  EXPECT_EQ(SaverWindow, 0);
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "WindowsScreenSaverClass";
  // Registering a class name twice fails, so success here means that WinMain had not registered
  // it.
  EXPECT_TRUE(RegisterClass(&wc)) << "the saver class was registered";
}

TEST_F(WinMainTest, ConfigureModeExitsWithOneEvenWhenTheSaverSkipsTheDialog) {
  // Set after SetUp has started the saver, because StartSaver resets the test saver's state.
  test_saver::PrepareResult = 0;
  EXPECT_EQ(RunWinMain("/c"), 1);
  EXPECT_EQ(test_saver::ConfigureRuns, 0);
  EXPECT_TRUE(EndedAt(0));
}

// The pen extension hears of the program at its start, before the help hook
// is installed, and again at its end, before the hook goes.
struct PenCall {
  WORD flags;
  BOOL reg;
  // Taken during the call itself, since the order against the hook cannot be seen afterwards.
  bool hookInstalled;
};
// Global because the exported function has no access to the test; emptied before each run.
std::vector<PenCall> penCalls;

// Offers an F1 key press to the message filter as a dialog would. The help hook consumes it and
// answers non-zero; with no hook in place the answer is FALSE.
bool HookInstalled() {
  MSG f1{0, WM_KEYDOWN, VK_F1, 0, 0, {0, 0}};
  return CallMsgFilter(&f1, MSGF_DIALOGBOX) != FALSE;
}

void RecordPenRegistration(WORD flags, BOOL reg) {
  penCalls.push_back({flags, reg, HookInstalled()});
}

// The saver reaches the recorder by this export name, so its parameters must stay those of the
// real function: a flags word and a BOOL that is 1 to register and 0 to release.
const W16EXPORT kPenExports[] = {{"REGISTERPENAPP", 1, W16_EXPORT_PROC(RecordPenRegistration)}};
const W16MODULEDEF kPenModule = {"PENWIN", "Pen extension", 0, 0, kPenExports, {}, {}};

TEST_F(WinMainTest, PenExtensionIsRegisteredAtStartAndReleasedAtTheEnd) {
  for (const char* line : {"/s", "/c"}) {
    SCOPED_TRACE(line);
    StartSaver("100 key Escape\n");
    // Comes after StartSaver, so that the module is loaded into the session that WinMain will use.
    kernel::SetPenWindowsModule(kernel::LoadModule(kPenModule));
    penCalls.clear();

    RunWinMain(line);

    // Has to be an ASSERT, as the lines below index both calls.
    ASSERT_EQ(penCalls.size(), 2u);
    EXPECT_EQ(penCalls[0].flags, 1);
    EXPECT_EQ(penCalls[0].reg, 1);
    // The hook is absent at the first call and present at the second, so the two steps nest:
    // register, install, remove the hook last. Swapping either pair in WinMain fails here.
    EXPECT_FALSE(penCalls[0].hookInstalled);
    EXPECT_EQ(penCalls[1].flags, 1);
    EXPECT_EQ(penCalls[1].reg, 0);
    EXPECT_TRUE(penCalls[1].hookInstalled);
    EXPECT_FALSE(HookInstalled()) << "the hook is removed at the end";
  }
}

}  // namespace
}  // namespace w16::testing
