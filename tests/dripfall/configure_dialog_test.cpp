// The configure dialog driven by scripted keys: it opens on what is stored,
// writes all nine keys on OK and nothing on Cancel.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/screen.h"
#include "core/session.h"
#include "dripfall_fixture.h"
#include "host/host.h"
#include "picture/snapshot.h"
#include "savers/dripfall/dripfall.h"
#include "support/dialog_texts.h"
#include "support/unprivileged.h"

namespace dripfall_test {
namespace {

class ConfigureDialogTest : public DripfallTest {
 protected:
  // Runs dialog 2003 under the script; a run limit ends a dialog that hangs.
  int16_t RunDialog(const std::string& script,
                    const std::vector<std::pair<const char*, const char*>>& stored = {}) {
    StartSession({640, 480, 8}, 0, 10000, script);
    for (const auto& [key, value] : stored) WriteSetting(key, value);
    if (beforeDialog_) beforeDialog_();
    DLGPROC proc = MakeProcInstance(SCREENSAVERCONFIGUREDIALOG, instance_);
    EXPECT_NE(proc, nullptr);
    const int16_t result = DialogBox(instance_, MAKEINTRESOURCE(DLG_SCRNSAVECONFIGURE), 0, proc);
    FreeProcInstance(proc);
    return result;
  }
  std::function<void()> beforeDialog_;  // runs in the new session, before the dialog opens
};

TEST_F(ConfigureDialogTest, OkOnAFreshProfileWritesTheDefaultsInOrder) {
  EXPECT_EQ(RunDialog("100 key Enter"), 1);
  const std::vector<std::string> expected = {"speed=50",      "BlockWidth=150", "BlockHeight=50",
                                             "PWProtected=0", "Wobble=1",       "Melt=1",
                                             "Quarter=1",     "Vertical=1",     "Horizontal=1"};
  EXPECT_EQ(SaverSectionLines(), expected);
}

TEST_F(ConfigureDialogTest, CancelWritesNothing) {
  EXPECT_EQ(RunDialog("100 key Escape"), 0);
  EXPECT_TRUE(SaverSectionLines().empty());
}

// Each control shows its own key and OK stores it back under that key;
// numbers are shown and stored unsigned.
TEST_F(ConfigureDialogTest, StoredValuesComeBackUnderTheirOwnKeys) {
  EXPECT_EQ(RunDialog("100 key Enter", {{"speed", "65535"},
                                        {"BlockWidth", "7"},
                                        {"BlockHeight", "9"},
                                        {"PWProtected", "1"},
                                        {"Wobble", "0"},
                                        {"Melt", "1"},
                                        {"Quarter", "0"},
                                        {"Vertical", "1"},
                                        {"Horizontal", "0"}}),
            1);
  const std::vector<std::string> expected = {"speed=65535",   "BlockWidth=7", "BlockHeight=9",
                                             "PWProtected=1", "Wobble=0",     "Melt=1",
                                             "Quarter=0",     "Vertical=1",   "Horizontal=0"};
  EXPECT_EQ(SaverSectionLines(), expected);
}

struct TypedSpeed {
  const char* typed;
  const char* stored;
};

class TypedSpeedTest : public ConfigureDialogTest,
                       public ::testing::WithParamInterface<TypedSpeed> {};

// Shift+Tab and Tab come back to the speed with its text selected, so the
// typing replaces it. What is not an unsigned number is stored as 0.
TEST_P(TypedSpeedTest, SpeedIsStoredAsTyped) {
  const std::string script = "100 key Shift+Tab\n110 key Tab\n120 type " +
                             std::string(GetParam().typed) + "\n300 key Enter\n";
  EXPECT_EQ(RunDialog(script), 1);
  const std::vector<std::string> lines = SaverSectionLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "speed=" + std::string(GetParam().stored));
}

INSTANTIATE_TEST_SUITE_P(Texts, TypedSpeedTest,
                         ::testing::Values(TypedSpeed{"7", "7"}, TypedSpeed{"0", "0"},
                                           TypedSpeed{"abc", "0"}, TypedSpeed{"-3", "0"}));

// Tab order from the speed: OK, Cancel, then the check box (the disabled
// Set Password button is skipped). Space ticks it; the flag and the box stay
// in step, so OK stores 1.
TEST_F(ConfigureDialogTest, TickingPasswordProtectedIsStoredOnOk) {
  EXPECT_EQ(RunDialog("100 key Tab\n110 key Tab\n120 key Tab\n130 key Space\n200 key Enter"), 1);
  const std::vector<std::string> lines = SaverSectionLines();
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[3], "PWProtected=1");
}

// What the dialog shows 50 ms after it opens, the state of the password
// box; when asked, the focus then goes to the box so that a scripted Space
// clicks it.
struct PasswordOptions {
  bool ticked = false;
  bool setPasswordEnabled = false;
};
PasswordOptions Shown;
bool FocusTheBox;

void ProbePasswordOptions(HWND, UINT, UINT id, DWORD) {
  KillTimer(0, id);
  HWND dialog = GetActiveWindow();
  Shown.ticked = IsDlgButtonChecked(dialog, IDC_PASSWORD_PROTECTED) != 0;
  Shown.setPasswordEnabled = IsWindowEnabled(GetDlgItem(dialog, IDC_SET_PASSWORD)) != 0;
  if (FocusTheBox)
    SendMessage(dialog, WM_NEXTDLGCTL, GetDlgItem(dialog, IDC_PASSWORD_PROTECTED), 1);
}

struct StoredFlag {
  const char* stored;  // null: no key
  bool ticked;
};

class PasswordProtectedTest : public ConfigureDialogTest,
                              public ::testing::WithParamInterface<StoredFlag> {};

// Every nonzero value is protection on: the box shows it ticked, and what
// OK stores is 0 or 1, so one click always turns protection off.
TEST_P(PasswordProtectedTest, AnyNonzeroValueIsTickedAndStoredAsZeroOrOne) {
  const StoredFlag& c = GetParam();
  for (bool click : {false, true}) {
    SCOPED_TRACE(click ? "clicked once" : "as opened");
    std::vector<std::pair<const char*, const char*>> stored;
    if (c.stored) stored.push_back({"PWProtected", c.stored});
    Shown = {};
    FocusTheBox = click;
    beforeDialog_ = [] { SetTimer(0, 77, 50, ProbePasswordOptions); };
    EXPECT_EQ(RunDialog(click ? "100 key Space\n200 key Enter" : "200 key Enter", stored), 1);
    EXPECT_EQ(Shown.ticked, c.ticked);
    EXPECT_EQ(Shown.setPasswordEnabled, c.ticked);
    const std::vector<std::string> lines = SaverSectionLines();
    const std::string written = std::string("PWProtected=") + ((c.ticked != click) ? "1" : "0");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), written), 1)
        << ::testing::PrintToString(lines);
  }
}

INSTANTIATE_TEST_SUITE_P(Values, PasswordProtectedTest,
                         ::testing::Values(StoredFlag{nullptr, false}, StoredFlag{"0", false},
                                           StoredFlag{"1", true}, StoredFlag{"2", true},
                                           StoredFlag{"3", true}, StoredFlag{"-1", true},
                                           StoredFlag{"65535", true}, StoredFlag{"4x", true},
                                           StoredFlag{"garbage", false}, StoredFlag{"", false}));

// Settings that cannot be written: OK says so and the dialog stays open;
// Cancel then ends it.
TEST_F(ConfigureDialogTest, SettingsThatCannotBeSavedAreReportedAndTheDialogStaysOpen) {
  namespace fs = std::filesystem;
  enum Seen { kMessage = 1, kCancelled = 2 };
  static int seen;
  auto run = [this] {
    seen = 0;
    SetTimer(0, 78, 150, [](HWND, UINT, UINT id, DWORD) {
      KillTimer(0, id);
      HWND box = GetActiveWindow();
      char caption[40] = "";
      GetWindowText(box, caption, sizeof caption);
      if (std::string(caption) == "Dripfall" && w16::testing::ShowsText(box, SettingsNotSavedText))
        seen |= kMessage;
    });
    DLGPROC proc = MakeProcInstance(SCREENSAVERCONFIGUREDIALOG, instance_);
    if (DialogBox(instance_, MAKEINTRESOURCE(DLG_SCRNSAVECONFIGURE), 0, proc) == 0)
      seen |= kCancelled;
    FreeProcInstance(proc);
    return seen;
  };
  const std::string script = "100 key Enter\n200 key Enter\n300 key Escape\n";
  {
    SCOPED_TRACE("a directory named control.ini");
    StartSession({640, 480, 8}, 0, 10000, script);
    fs::create_directory(fs::path(profileDir_) / "control.ini");
    EXPECT_EQ(run(), kMessage | kCancelled);
    EXPECT_TRUE(fs::is_empty(fs::path(profileDir_) / "control.ini"));
  }
  {
    SCOPED_TRACE("a read-only profile folder");
    StartSession({640, 480, 8}, 0, 10000, script);
    WriteSetting("speed", "7");
    fs::permissions(profileDir_, fs::perms::owner_read | fs::perms::owner_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
    EXPECT_EQ(w16::testing::RunUnprivileged(run), kMessage | kCancelled);
    fs::permissions(profileDir_, fs::perms::owner_all);
    EXPECT_EQ(SaverSectionLines(), std::vector<std::string>{"speed=7"});
  }
}

// The Change Password dialog opened by a click on Set Password while the
// speed has the focus, and cancelled: the focus goes to OK, and the speed
// field, which the dialog covered, shows itself as it is now (its text no
// longer highlighted), not as it was when the dialog opened.
class OverTheConfigureDialogTest : public ConfigureDialogTest {
 protected:
  // Runs the configure dialog (password protection on) until stopAt, then
  // calls atStop with the dialog still up.
  void RunUntil(uint32_t stopAt, const std::string& script,
                const std::function<void(HWND)>& atStop) {
    StartSession({640, 480, 8}, 0, stopAt, script);
    WriteSetting("PWProtected", "1");
    w16::CurrentSession().onStop = [&] { atStop(GetActiveWindow()); };
    DLGPROC proc = MakeProcInstance(SCREENSAVERCONFIGUREDIALOG, instance_);
    DialogBox(instance_, MAKEINTRESOURCE(DLG_SCRNSAVECONFIGURE), 0, proc);
    FreeProcInstance(proc);
  }
};

w16::RgbImage Region(const RECT& r) {
  w16::RgbImage all = w16::CaptureScreen(w16::TheScreen());
  w16::RgbImage part{r.right - r.left, r.bottom - r.top, {}};
  for (int y = r.top; y < r.bottom; ++y)
    part.rgb.insert(part.rgb.end(), all.pixel(r.left, y), all.pixel(r.right, y));
  return part;
}

TEST_F(OverTheConfigureDialogTest, ClosingChangePasswordLeavesNoStaleSpeedField) {
  RECT button{}, speed{};
  RunUntil(50, "", [&](HWND dialog) {
    GetWindowRect(GetDlgItem(dialog, 109), &button);
    GetWindowRect(GetDlgItem(dialog, 101), &speed);
  });
  ASSERT_GT(button.right, button.left) << "no Set Password button";
  const int x = (button.left + button.right) / 2, y = (button.top + button.bottom) / 2;

  RECT covered{};
  bool stopped = false;
  RunUntil(300, "100 click " + std::to_string(x) + " " + std::to_string(y) + " left\n",
           [&](HWND top) { GetWindowRect(top, &covered); });
  const bool overlaps = covered.left < speed.right && speed.left < covered.right &&
                        covered.top < speed.bottom && speed.top < covered.bottom;
  ASSERT_TRUE(overlaps) << "the Change Password dialog must cover the speed";

  RunUntil(700,
           "100 click " + std::to_string(x) + " " + std::to_string(y) + " left\n400 key Escape\n",
           [&](HWND dialog) {
             stopped = true;
             HWND speedField = GetDlgItem(dialog, 101);
             EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDOK)) << "the focus is on OK";
             w16::RgbImage shown = Region(speed);
             InvalidateRect(speedField, nullptr, TRUE);
             UpdateWindow(speedField);
             w16::RgbImage fresh = Region(speed);
             EXPECT_TRUE(shown.rgb == fresh.rgb) << "the speed field shows an old look";
           });
  EXPECT_TRUE(stopped);
}

}  // namespace
}  // namespace dripfall_test
