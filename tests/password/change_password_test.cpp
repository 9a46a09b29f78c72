// The Change Password dialog, driven by the keyboard: its two modes, the
// old-password and retype checks, what it stores, and help.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "host/host.h"
#include "host/saver_fixture.h"
#include "password/dialog_ids.h"
#include "password/help_recorder.h"
#include "password/password.h"
#include "support/unprivileged.h"

namespace w16::testing {
namespace {

// Plays timed keystrokes into the modal Change Password dialog and checks its state, its messages
// and the stored password. StartSaver takes the script of times and keys, and At registers checks
// for moments between them, such as 150 between keys at 100 and 200. Both have to come before
// RunChangePassword or RunWinMain, which return only when the dialogs have closed. A script
// therefore has to end with a key that closes the last dialog. Describe packs the state of the
// fields and buttons into one string, so that a failed check shows all of it.
constexpr char kWrongOld[] =
    "The value for Old Password is not correct.\n\nCheck your screen-saver password, and then try "
    "again.";
constexpr char kMismatch[] =
    "The values for New Password and Retype New Password do not match.\n\nTry again.";
constexpr char kNoMemory[] =
    "Not enough memory to start Help.\n\nQuit one or more applications to increase available "
    "memory, and then try again.";

class ChangePasswordTest : public SaverTest {
 protected:
  // DialogBox is modal, so the scripted keys and the At checks run inside that call. The procedure
  // instance is freed only afterwards, because the dialog calls through it while open. The result
  // is 1 when a password was stored and 0 when the dialog was cancelled.
  int16_t RunChangePassword() {
    PrepareHost();
    DLGPROC proc = MakeProcInstance(DLGCHANGEPASSWORD, instance_);
    int16_t result = DialogBox(instance_, MAKEINTRESOURCE(DLG_CHANGE_PASSWORD), 0, proc);
    FreeProcInstance(proc);
    return result;
  }
  // Having a stored password is what makes the dialog open in old-password mode.
  void StoreOldPassword() { WriteProfile(kSharedSection, "Password", Scrambled("old").c_str()); }
};

// "old on+on" means field 104 and its label are both enabled.
std::string Describe(HWND dialog) {
  auto state = [&](int16_t field, int16_t label) {
    auto on = [&](int16_t id) { return IsWindowEnabled(GetDlgItem(dialog, id)) ? "on" : "off"; };
    return std::string(on(field)) + "+" + on(label);
  };
  auto text = [&](int16_t id) { return "'" + TextOf(GetDlgItem(dialog, id)) + "'"; };
  HWND focus = GetFocus();
  // DM_GETDEFID returns the default button's id in the low word, 1 for OK and 2 for Cancel; the
  // high word is only a marker and is cut off. The focus is given as 0 when it is not on a direct
  // child of the dialog. Fields 104, 105 and 106 are old, new and retype.
  return "old " + state(IDC_OLD_PASSWORD, IDC_OLD_PASSWORD_LABEL) + " " + text(IDC_OLD_PASSWORD) +
         ", new " + state(IDC_NEW_PASSWORD, IDC_NEW_PASSWORD_LABEL) + " " + text(IDC_NEW_PASSWORD) +
         ", retype " + state(IDC_RETYPE_PASSWORD, IDC_RETYPE_PASSWORD_LABEL) + " " +
         text(IDC_RETYPE_PASSWORD) + ", OK " +
         (IsWindowEnabled(GetDlgItem(dialog, IDOK)) ? "on" : "off") + ", default " +
         std::to_string(LOWORD(SendMessage(dialog, DM_GETDEFID, 0, 0))) + ", focus " +
         std::to_string(GetParent(focus) == dialog ? GetDlgCtrlID(focus) : 0);
}

// The error boxes carry the same caption, so while one is up this finds the box and not the
// dialog. Use it with Describe only at times when no box is open.
HWND Dialog() { return ActiveWindowCaptioned("Change Password"); }

TEST_F(ChangePasswordTest, FirstPasswordModeEnablesOkOnlyWhileANewPasswordIsTyped) {
  // Tabbing into an edit field selects its text, so SECRET at 800 replaces the zz typed earlier.
  // If it were added to it, the retype check would fail.
  StartSaver(
      "100 type a\n200 key Backspace\n300 key Tab\n400 type zz\n500 key Shift+Tab\n"
      "600 type Secret\n700 key Tab\n800 type SECRET\n900 key Enter\n");
  At(50, [] {
    EXPECT_EQ(Describe(Dialog()),
              "old off+off '', new on+on '', retype on+on '', OK off, default 2, focus 105");
  });
  At(150, [] {
    EXPECT_EQ(Describe(Dialog()),
              "old off+off '', new on+on 'a', retype on+on '', OK on, default 1, focus 105");
  });
  At(250, [] {
    EXPECT_EQ(Describe(Dialog()),
              "old off+off '', new on+on '', retype on+on '', OK off, default 2, focus 105");
  });
  At(450, [] {
    EXPECT_EQ(Describe(Dialog()),
              "old off+off '', new on+on '', retype on+on 'zz', OK off, default 2, focus 106")
        << "the retype field alone never changes the buttons";
  });
  EXPECT_EQ(RunChangePassword(), 1);
  EXPECT_TRUE(EndedAt(900));
  // What is stored comes from the new field, not from the retype field, which held SECRET.
  EXPECT_EQ(StoredPassword(), Scrambled("Secret")) << "retype compared without letter case";
}

TEST_F(ChangePasswordTest, FirstPasswordModeEnterWithNoNewPasswordPressesCancel) {
  // OK is disabled while the new field is empty and Cancel is the default button, so Enter
  // cancels.
  StartSaver("100 key Enter\n");
  EXPECT_EQ(RunChangePassword(), 0);
  EXPECT_TRUE(EndedAt(100));
  // "<absent>" means that there is no such key, unlike "", which is a key with an empty value.
  EXPECT_EQ(StoredPassword(), "<absent>");
}

TEST_F(ChangePasswordTest, OldPasswordModeOpensTheNewFieldsOnlyWhileTheOldOneHoldsText) {
  StoreOldPassword();
  StartSaver("100 type o\n200 key Backspace\n300 key Escape\n");
  // Unlike first-password mode, OK stays enabled and default here even with empty fields, so a
  // missing old password is only caught when OK is pressed.
  At(50, [] {
    EXPECT_EQ(Describe(Dialog()),
              "old on+on '', new off+off '', retype off+off '', OK on, default 1, focus 104");
  });
  At(150, [] {
    EXPECT_EQ(Describe(Dialog()),
              "old on+on 'o', new on+on '', retype on+on '', OK on, default 1, focus 104");
  });
  At(250, [] {
    EXPECT_EQ(Describe(Dialog()),
              "old on+on '', new off+off '', retype off+off '', OK on, default 1, focus 104");
  });
  EXPECT_EQ(RunChangePassword(), 0);
  EXPECT_EQ(StoredPassword(), Scrambled("old"));
}

TEST_F(ChangePasswordTest, RightOldPasswordInAnyCaseStoresTheNewOne) {
  // The stored text has its letter case swapped too, so the check has to ignore case both in what
  // is typed and in what the profile holds.
  WriteProfile(kSharedSection, "Password", OtherCase(Scrambled("old")).c_str());
  StartSaver(
      "100 type OLD\n200 key Tab\n300 type new1\n400 key Tab\n500 type NEW1\n600 key Enter\n");
  EXPECT_EQ(RunChangePassword(), 1);
  EXPECT_TRUE(EndedAt(600));
  EXPECT_EQ(StoredPassword(), Scrambled("new1"));
}

TEST_F(ChangePasswordTest, WrongOldPasswordClearsEveryFieldAndStoresNothing) {
  struct Case {
    const char* behaviour;
    const char* typing;  // ends with OK pressed at 600
  };
  const Case cases[] = {
      {"a wrong old password",
       "100 type bad\n200 key Tab\n300 type n1\n400 key Tab\n500 type n1\n"},
      {"no old password at all", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.behaviour);
    StoreOldPassword();
    // Enter at 600 presses OK, Enter at 700 closes the error box, and Escape at 800 cancels the
    // dialog, which is why the run returns 0.
    StartSaver(std::string(c.typing) + "600 key Enter\n700 key Enter\n800 key Escape\n");
    At(650, [] {
      HWND box = ActiveWindowCaptioned("Change Password");
      ASSERT_NE(box, 0);
      // The first, empty text belongs to the icon, which is a child window of the box like the
      // message and the button.
      EXPECT_THAT(ChildTexts(box), ::testing::ElementsAre("", kWrongOld, "OK"));
      EXPECT_EQ(IconOf(box), LoadIcon(0, IDI_HAND));
    });
    At(750, [] {
      EXPECT_EQ(Describe(Dialog()),
                "old on+on '', new off+off '', retype off+off '', OK on, default 1, focus 104");
    });
    EXPECT_EQ(RunChangePassword(), 0);
    EXPECT_EQ(StoredPassword(), Scrambled("old"));
  }
}

// A profile that cannot be written: the new password is refused with a
// message that says what still holds in each mode, and the dialog stays
// open, so nobody believes it was changed.
TEST_F(ChangePasswordTest, APasswordThatCannotBeStoredIsRefusedAndTheDialogStaysOpen) {
  enum Seen { kMessage = 1, kStillOpen = 2, kCancelled = 4 };
  struct Mode {
    const char* name;
    bool oldStored;
    const char* typing;  // OK pressed at 400
    const char* message;
  };
  const Mode modes[] = {
      {"first password", false, "100 type new\n200 key Tab\n300 type new\n",
       FirstPasswordNotSavedText},
      {"changing it", true, "50 type old\n60 key Tab\n100 type new\n200 key Tab\n300 type new\n",
       PasswordNotSavedText},
  };
  auto run = [this](const char* message) {
    int seen = 0;
    At(450, [&seen, message] {
      HWND box = ActiveWindowCaptioned("Change Password");
      if (box && ChildTexts(box) == std::vector<std::string>{"", message, "OK"} &&
          IconOf(box) == LoadIcon(0, IDI_HAND))
        seen |= kMessage;
    });
    At(550, [&seen] {
      if (Dialog() && Describe(Dialog()).find("new on+on 'new'") != std::string::npos)
        seen |= kStillOpen;
    });
    if (RunChangePassword() == 0) seen |= kCancelled;
    return seen;
  };
  namespace fs = std::filesystem;
  for (const Mode& m : modes) {
    SCOPED_TRACE(m.name);
    const std::string typing =
        std::string(m.typing) + "400 key Enter\n500 key Enter\n600 key Escape\n";
    const std::string stored = m.oldStored ? Scrambled("old") : "<absent>";
    if (!m.oldStored) {
      // A password cannot be read from it either: only the first mode.
      SCOPED_TRACE("a directory named control.ini");
      StartSaver(typing);
      fs::create_directory(fs::path(profileDir_) / "control.ini");
      EXPECT_EQ(run(m.message), kMessage | kStillOpen | kCancelled);
      EXPECT_TRUE(fs::is_directory(fs::path(profileDir_) / "control.ini"));
      fs::remove(fs::path(profileDir_) / "control.ini");
    }
    {
      SCOPED_TRACE("a read-only profile folder");
      fs::remove(fs::path(profileDir_) / "control.ini");
      if (m.oldStored) {
        StoreOldPassword();
        // Readable by the unprivileged user the dialog then runs as.
        fs::permissions(fs::path(profileDir_) / "control.ini",
                        fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
      }
      StartSaver(typing);
      fs::permissions(profileDir_, fs::perms::owner_read | fs::perms::owner_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
      EXPECT_EQ(RunUnprivileged([&] { return run(m.message); }),
                kMessage | kStillOpen | kCancelled);
      fs::permissions(profileDir_, fs::perms::owner_all);
      EXPECT_EQ(StoredPassword(), stored);
    }
  }
}

TEST_F(ChangePasswordTest, MismatchClearsTheNewFieldsAndKeepsTheOldOne) {
  StoreOldPassword();
  StartSaver(
      "100 type old\n200 key Tab\n300 type aaa\n400 key Tab\n500 type bbb\n600 key Enter\n"
      "700 key Enter\n800 key Escape\n");
  At(650, [] {
    HWND box = ActiveWindowCaptioned("Change Password");
    ASSERT_NE(box, 0);
    EXPECT_THAT(ChildTexts(box), ::testing::ElementsAre("", kMismatch, "OK"));
    EXPECT_EQ(IconOf(box), LoadIcon(0, IDI_HAND));
  });
  At(750, [] {
    // The old password was right and stays, which keeps the new fields enabled; the focus goes to
    // the new field for another try.
    EXPECT_EQ(Describe(Dialog()),
              "old on+on 'old', new on+on '', retype on+on '', OK on, default 1, focus 105");
  });
  EXPECT_EQ(RunChangePassword(), 0);
  EXPECT_EQ(StoredPassword(), Scrambled("old"));
}

TEST_F(ChangePasswordTest, EmptyNewPasswordRemovesThePassword) {
  StoreOldPassword();
  // The new and retype fields are both empty and so agree, and OK accepts them. The key stays in
  // the profile with an empty value, which the next run treats as having no password.
  StartSaver("100 type old\n200 key Enter\n");
  EXPECT_EQ(RunChangePassword(), 1);
  EXPECT_EQ(StoredPassword(), "");

  StartSaver("100 key Escape\n");
  At(50, [] {
    EXPECT_EQ(Describe(Dialog()),
              "old off+off '', new on+on '', retype on+on '', OK off, default 2, focus 105")
        << "the next run opens in first-password mode";
  });
  EXPECT_EQ(RunChangePassword(), 0);
}

// Help runs from the configure dialog's "Set Password..." button, F1 going
// through the program's own hook.
TEST_F(ChangePasswordTest, StartedHelpIsClosedOnLeavingEvenInALaterRun) {
  StartSaver(
      "100 key Alt+S\n200 key F1\n300 key Escape\n"  // first run: help, then Cancel
      "400 key Alt+S\n500 key Escape\n"              // second run: Cancel alone
      "600 key Escape\n");
  HelpViewerStarts() = true;
  EXPECT_EQ(RunWinMain("/c"), 1);
  EXPECT_TRUE(EndedAt(600));
  // F1 at 200 makes the first call and Escape at 300 the second. The third comes from Escape at
  // 500, although the second run never asked for help: the note that help was started outlives the
  // dialog.
  ASSERT_EQ(HelpCalls().size(), 3u);
  EXPECT_EQ(HelpCalls()[0].file, "control.hlp");
  EXPECT_EQ(HelpCalls()[0].command, HELP_CONTEXT);
  EXPECT_EQ(HelpCalls()[0].data, 9000u);
  EXPECT_EQ(HelpCalls()[1].command, HELP_QUIT);
  EXPECT_EQ(HelpCalls()[2].command, HELP_QUIT) << "carried over to the second run";
}

TEST_F(ChangePasswordTest, HelpThatCannotStartSaysSoAndIsNeverClosed) {
  StartSaver(
      "100 key Alt+S\n200 key Alt+H\n300 key Enter\n400 key Escape\n"
      "500 key Alt+S\n600 key Escape\n700 key Escape\n");
  At(250, [] {
    HWND box = ActiveWindowCaptioned("Test Saver");
    ASSERT_NE(box, 0);
    EXPECT_THAT(ChildTexts(box), ::testing::ElementsAre(kNoMemory, "OK")) << "no icon";
    // For an owned popup window GetParent returns the owner, so this shows which window the box
    // belongs to.
    EXPECT_EQ(TextOf(GetParent(box)), "Change Password") << "owned by the dialog";
  });
  EXPECT_EQ(RunWinMain("/c"), 1);
  EXPECT_TRUE(EndedAt(700));
  // The dialog is left twice, at 400 and 600, yet the failed start is the only call: HELP_QUIT is
  // sent only once help has really started.
  ASSERT_EQ(HelpCalls().size(), 1u);
  EXPECT_EQ(HelpCalls()[0].command, HELP_CONTEXT);
}

}  // namespace
}  // namespace w16::testing
