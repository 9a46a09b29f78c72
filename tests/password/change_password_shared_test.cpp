// The Change Password dialog while another program changes the shared
// password: the dialog runs here, the other program (Dripfall, as built) runs
// as a process of its own on the same control.ini while the dialog is open.
// What counts is what is stored when OK is chosen, not what was stored when
// the dialog opened.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/host.h"
#include "host/saver_fixture.h"
#include "password/dialog_ids.h"
#include "password/password.h"
#include "support/run_program.h"

namespace w16::testing {
namespace {

constexpr char kWrongOld[] =
    "The value for Old Password is not correct.\n\nCheck your screen-saver password, and then try "
    "again.";

class ChangePasswordSharedTest : public SaverTest {
 protected:
  int16_t RunChangePassword() {
    PrepareHost();
    DLGPROC proc = MakeProcInstance(DLGCHANGEPASSWORD, instance_);
    int16_t result = DialogBox(instance_, MAKEINTRESOURCE(DLG_CHANGE_PASSWORD), 0, proc);
    FreeProcInstance(proc);
    return result;
  }

  // Dripfall's configure dialog, by the keyboard: Alt+P ticks Password
  // Protected, Shift+Tab and Space open Change Password, whose fields get
  // `fields` (Tab between them) before Enter presses OK in both dialogs.
  void OtherProgramSets(const std::string& fields) {
    std::string input = profileDir_ + "/other-input.txt";
    std::ofstream(input) << "100 key Alt+P\n150 key Shift+Tab\n200 key Space\n300 type " << fields
                         << "\n600 key Enter\n700 key Enter\n";
    ChildRun run = RunChild(W16_BUILD_DIR "/sludger", {"/c"},
                            {"W16_DISPLAY=headless", "W16_SCREEN=640x480x8", "W16_RUN=5s",
                             "W16_PROFILE_DIR=" + profileDir_, "W16_INPUT=" + input});
    EXPECT_EQ(run.status, 1) << run.errors;
  }
};

// Types into the fields one after another, Tab between them, a line a field.
std::string Fields(uint32_t at, std::initializer_list<const char*> texts) {
  std::string script;
  bool first = true;
  for (const char* text : texts) {
    if (!first) script += std::to_string(at++) + " key Tab\n";
    script += std::to_string(at++) + " type " + text + "\n";
    first = false;
  }
  return script + std::to_string(at) + " key Enter\n";
}

TEST_F(ChangePasswordSharedTest, TheOldPasswordIsTheOneStoredWhenOkIsChosen) {
  if (!ProgramsCanStartPrograms()) GTEST_SKIP() << "programs cannot start programs here";
  WriteProfile(kSharedSection, "Password", Scrambled("Zero0").c_str());
  // Zero0 was stored when the dialog opened; by OK it is One1.
  StartSaver(Fields(100, {"Zero0", "Two2", "Two2"}) + "200 key Enter\n" +
             Fields(300, {"One1", "Two2", "Two2"}));
  At(50,
     [this] { OtherProgramSets("Zero0\n400 key Tab\n450 type One1\n500 key Tab\n550 type One1"); });
  bool refused = false;
  At(150, [&refused] {
    HWND box = ActiveWindowCaptioned("Change Password");
    refused = box && ChildTexts(box) == std::vector<std::string>{"", kWrongOld, "OK"};
  });
  EXPECT_EQ(RunChangePassword(), 1);
  EXPECT_TRUE(refused) << "the password stored when the dialog opened was taken";
  EXPECT_TRUE(EndedAt(305)) << "the password stored now was refused";
  EXPECT_EQ(StoredPassword(), Scrambled("Two2"));
}

TEST_F(ChangePasswordSharedTest, AFirstPasswordSetMeanwhileElsewhereIsKept) {
  if (!ProgramsCanStartPrograms()) GTEST_SKIP() << "programs cannot start programs here";
  // No password when the dialog opened; by OK another program has set One1.
  StartSaver(Fields(100, {"Two2", "Two2"}) + "200 key Enter\n300 key Escape\n");
  At(50, [this] { OtherProgramSets("One1\n400 key Tab\n450 type One1"); });
  bool told = false;
  At(150, [&told] {
    HWND box = ActiveWindowCaptioned("Change Password");
    told = box && ChildTexts(box) == std::vector<std::string>{"", PasswordSetMeanwhileText, "OK"};
  });
  EXPECT_EQ(RunChangePassword(), 0);
  EXPECT_TRUE(told);
  EXPECT_EQ(StoredPassword(), Scrambled("One1"));
}

}  // namespace
}  // namespace w16::testing
