// The installed tree, as a package would lay it out: the savers in the
// screen saver daemon's folder of hacks with links in bin/, their manual
// pages, the host's entries, the help the programs find there, and a
// saverctl that finds the savers beside it.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/run_program.h"
#include "support/saver_programs.h"

namespace w16::testing {
namespace {

namespace fs = std::filesystem;

// Installs the build once into a temporary prefix with cmake --install and lets each test examine
// that one tree: its layout, its saverctl, and its help as a saver shows it. The suite set-up
// fills the two static pointers, SetUp turns a failed installation into a failure of each test,
// and the suite tear-down deletes the tree. The tests share the prefix and write their recordings,
// scripts, profiles and snapshots into it, so those names must not collide.
class Installed : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string pattern = (fs::temp_directory_path() / "install-e2e-XXXXXX").string();
    // mkdtemp replaces the X's inside the string itself, so from here on the pattern is the real
    // folder name. On failure both pointers stay null for SetUp to report.
    if (!mkdtemp(pattern.data())) return;
    prefix_ = new fs::path(pattern);
    install_ =
        new ChildRun(RunChild(W16_CMAKE_COMMAND, {"--install", W16_BUILD_DIR, "--prefix", pattern},
                              {"PATH=/usr/bin:/bin", "HOME=" + pattern}, 60000));
  }
  static void TearDownTestSuite() {
    if (prefix_) {
      // With an error code, a failed removal does not throw out of the tear-down.
      std::error_code ignored;
      fs::remove_all(*prefix_, ignored);
    }
    delete prefix_;
    delete install_;
    prefix_ = nullptr;
    install_ = nullptr;
  }

  void SetUp() override {
    // This must come first: install_ is null whenever prefix_ is, and a fatal failure here returns
    // before the next lines dereference it.
    ASSERT_NE(prefix_, nullptr) << "cannot make a folder to install into";
    ASSERT_FALSE(install_->timedOut) << "cmake --install hung";
    ASSERT_EQ(install_->status, 0) << "cmake --install failed: " << install_->errors;
  }

  static std::string At(const std::string& relative) { return (*prefix_ / relative).string(); }

  // HOME and the profile folder both lie in the prefix, which keeps the settings of whoever runs
  // the tests out of the result.
  static ChildRun Saverctl(const std::vector<std::string>& arguments) {
    return RunChild(
        At("bin/saverctl"), arguments,
        {"PATH=/usr/bin:/bin", "HOME=" + prefix_->string(), "W16_PROFILE_DIR=" + prefix_->string()},
        30000);
  }

  static fs::path* prefix_;
  static ChildRun* install_;
};

fs::path* Installed::prefix_ = nullptr;
ChildRun* Installed::install_ = nullptr;

TEST_F(Installed, LaysOutTheProgramsManualPagesAndHostEntries) {
  std::vector<std::string> programs = {"bin/saverctl"};
  std::vector<std::string> files = {
      "share/man/man1/saverctl.1.gz", "share/dripfall-lumiweave/control.hlp",
      "share/doc/dripfall-lumiweave/README.md", "share/doc/dripfall-lumiweave/copyright",
      "share/doc/dripfall-lumiweave/changelog.gz"};
  for (const std::string& saver : ShippedPrograms()) {
    // Each saver is checked at both places. access follows links, so a link in bin/ whose target
    // is absent fails as well.
    programs.insert(programs.end(), {"libexec/xscreensaver/" + saver, "bin/" + saver});
    files.insert(files.end(), {"share/man/man6/" + saver + ".6.gz",
                               "share/xscreensaver/config/" + saver + ".xml"});
  }
  for (const std::string& program : programs) {
    EXPECT_EQ(access(At(program).c_str(), X_OK), 0) << program << " is missing or cannot run";
  }
  for (const std::string& file : files) {
    std::error_code error;
    EXPECT_GT(fs::file_size(At(file), error), 0u) << file << " is missing or empty";
  }
  for (const std::string& example : ExamplePrograms()) {
    EXPECT_FALSE(fs::exists(At("libexec/xscreensaver/" + example))) << "the example is installed";
  }
}

TEST_F(Installed, SaverctlFindsBothSaversWhereTheyAreInstalled) {
  ChildRun list = Saverctl({"list"});
  EXPECT_EQ(list.status, 0) << list.errors;
  EXPECT_NE(list.output.find("Dripfall"), std::string::npos) << list.output;
  EXPECT_NE(list.output.find("Lumiweave"), std::string::npos) << list.output;
  // The installed programs in the hacks' folder, not the ones in the build.
  EXPECT_NE(list.output.find(At("libexec/xscreensaver/sludger")), std::string::npos) << list.output;
  EXPECT_NE(list.output.find(At("libexec/xscreensaver/loomer")), std::string::npos) << list.output;
}

TEST_F(Installed, SaverctlRecordsASaverIntoAGif) {
  if (!ProgramsCanStartPrograms()) {
    GTEST_SKIP() << "saverctl runs the saver itself, which the emulator of this cross build "
                    "cannot do without binfmt_misc";
  }
  std::string gif = At("out.gif");
  ChildRun record = Saverctl({"record", "dripfall", gif, "--seconds", "3", "--size", "160x120"});
  // A recording that reaches its length is a success.
  EXPECT_EQ(record.status, 0) << record.errors;
  EXPECT_FALSE(record.timedOut);
  std::ifstream in(gif, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Signature (6 bytes) and logical screen descriptor (7) make 13. Stopping here on a shorter file
  // keeps the indexing below, and back(), within the string.
  ASSERT_GE(bytes.size(), 13u) << "no GIF written";
  EXPECT_EQ(bytes.substr(0, 6), "GIF89a");
  // The logical screen is the size asked for (16-bit little-endian).
  auto word = [&](size_t at) { return uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8; };
  EXPECT_EQ(word(6), 160);
  EXPECT_EQ(word(8), 120);
  EXPECT_EQ(bytes.back(), ';') << "the GIF has no trailer";
}

// The Change Password dialog's help (F1) with an empty profile folder shows
// what it shows with the shipped help file there: the installed one serves.
// A profile folder's own copy, here one without the topic, stands for it.
TEST_F(Installed, HelpComesFromTheInstalledDataWhereTheProfileHasNone) {
  std::string script = At("help-input.txt");
  // The temporary stream closes at the end of the statement, so the script is complete on disk
  // before a child reads it.
  std::ofstream(script) << "100 key Tab\n110 key Tab\n120 key Tab\n130 key Space\n"
                           "140 key Shift+Tab\n150 key Space\n400 key F1\n";
  auto shotWith = [&](const std::string& name, const char* profileHelp) {
    fs::path profile = *prefix_ / ("profile-" + name);
    fs::create_directories(profile);
    // A null pointer leaves the profile folder without a help file, which is the case under test;
    // an empty string would still create one.
    if (profileHelp) std::ofstream(profile / "control.hlp") << profileHelp;
    std::string shot = At(name + ".png");
    ChildRun run =
        RunChild(At("bin/sludger"), {"/c"},
                 {"PATH=/usr/bin:/bin", "HOME=" + prefix_->string(), "W16_DISPLAY=headless",
                  "W16_SCREEN=640x480x8", "W16_RUN=1s", "W16_INPUT=" + script,
                  "W16_PROFILE_DIR=" + profile.string(), "W16_SNAPSHOT=" + shot},
                 30000);
    // 124 means the saver was still running when W16_RUN ended it. F1 comes at 400, well within
    // that second.
    EXPECT_EQ(run.status, 124) << name << ": " << run.errors;
    std::ifstream in(shot, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  std::ifstream shipped(W16_SOURCE_DIR "/docs/control.hlp");
  std::string shippedText((std::istreambuf_iterator<char>(shipped)),
                          std::istreambuf_iterator<char>());
  ASSERT_FALSE(shippedText.empty());

  std::string installed = shotWith("installed", nullptr);
  std::string own = shotWith("own-copy", shippedText.c_str());
  // The control for the comparison: if F1 showed nothing at all, the first two pictures would
  // match anyway, but then this one would match them too.
  std::string noTopic = shotWith("no-topic", "[topic 12]\ntitle: Other\nText.\n");
  // A missing snapshot reads as an empty string, and two of those would compare equal.
  ASSERT_FALSE(installed.empty());
  // Comparing inside EXPECT_TRUE keeps the raw PNG bytes out of a failure message.
  EXPECT_TRUE(installed == own) << "the installed help did not show as the shipped file does";
  EXPECT_FALSE(installed == noTopic) << "help without the topic looks the same as with it";
}

TEST_F(Installed, SaverctlRefusesWhatItCannotDo) {
  const struct {
    std::vector<std::string> arguments;
    int status;
    const char* says;
    // Set where saverctl has to start the saver to get its answer; rows that leave it out are
    // refused by saverctl alone.
    bool runsSaver = false;
  } cases[] = {
      {{"bogus"}, 2, "unknown command 'bogus'"},
      {{"record", "dripfall"}, 2, "usage: saverctl record"},
      {{"run", "nosuch"}, 1, "no saver named 'nosuch'"},
      // The saver says why; saverctl says that there is no recording.
      {{"record", "dripfall", "/dev/null"}, 2, "/dev/null: is a device", true},
      {{"record", "dripfall", "/dev/null"}, 2, "saverctl: /dev/null was not recorded", true},
  };
  for (const auto& c : cases) {
    // Passes over this row only, where GTEST_SKIP would end the whole test.
    if (c.runsSaver && !ProgramsCanStartPrograms()) continue;  // see SaverctlRecordsASaverIntoAGif
    SCOPED_TRACE(c.arguments[0] + (c.arguments.size() > 1 ? " " + c.arguments[1] : ""));
    ChildRun run = Saverctl(c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
  }
}

}  // namespace
}  // namespace w16::testing
