// saverctl as a user runs it: `list` finds the savers from their files'
// headers alone, `record` judges a recording by the file it leaves, and a
// signal that ends saverctl ends the saver it is recording too.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/run_program.h"
#include "support/temp_folder.h"

namespace w16::testing {
namespace {

namespace fs = std::filesystem;

class Saverctl : public TempFolderTest {
 protected:
  std::vector<std::string> Environment(const std::vector<std::string>& extra = {}) const {
    std::vector<std::string> env = {"W16_PROFILE_DIR=" + dir_.string(), "HOME=" + dir_.string(),
                                    "SAVERCTL_PATH=" + Path("more")};
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
  }
};

bool Gone(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string pidText, name, state;
  return !(stat >> pidText >> name >> state) || state == "Z";
}

TEST_F(Saverctl, ListKnowsSaversByTheirHeadersOnly) {
  fs::create_directory(Path("more"));
  // A large file that merely holds the description's text, far inside it:
  // not a program, and not read past its first bytes.
  std::string fake = Path("more/fake");
  {
    std::ofstream out(fake, std::ios::binary);
    out.seekp(64 << 20);
    out << std::string("\0SCRNSAVE :Fake\0", 16);
  }
  fs::permissions(fake, fs::perms::owner_all);
  // A saver's program found through another folder too keeps its first place.
  fs::copy_file(W16_BUILD_DIR "/loomer", Path("more/loomer-copy"));
  ChildRun run = RunChild(W16_BUILD_DIR "/saverctl", {"list"}, Environment());
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.output.find("Dripfall"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Lumiweave    " W16_BUILD_DIR "/loomer"), std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("Fake"), std::string::npos) << run.output;
}

TEST_F(Saverctl, ASaverThatEndsByItselfAfterWritingItsRecordingRecorded) {
  if (!ProgramsCanStartPrograms()) {
    GTEST_SKIP() << "saverctl runs the saver itself, which the emulator of this cross build "
                    "cannot do without binfmt_misc";
  }
  std::string script = WriteFile("input.txt", "500 key A\n");
  ChildRun run = RunChild(W16_BUILD_DIR "/saverctl", {"record", "Dripfall", Path("out.gif")},
                          Environment({"W16_INPUT=" + script}));
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(fs::exists(Path("out.gif")));
  EXPECT_EQ(run.errors.find("was not recorded"), std::string::npos) << run.errors;
}

TEST_F(Saverctl, EndingSaverctlWhileItRecordsEndsTheSaver) {
  if (!ProgramsCanStartPrograms()) {
    GTEST_SKIP() << "saverctl runs the saver itself, which the emulator of this cross build "
                    "cannot do without binfmt_misc";
  }
  Child saverctl;
  // Virtual time runs as fast as the machine: a day of it takes a while.
  ASSERT_TRUE(saverctl.Start(
      W16_BUILD_DIR "/saverctl",
      {"record", "Lumiweave", Path("out.gif"), "--seconds", "86400", "--size", "160x120x8"},
      Environment()));
  pid_t saver = -1;
  for (int i = 0; i < 500 && saver < 0; ++i) {
    std::ifstream children("/proc/" + std::to_string(saverctl.pid()) + "/task/" +
                           std::to_string(saverctl.pid()) + "/children");
    if (!(children >> saver)) saver = -1;
    if (saver < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_GT(saver, 0) << "no saver started: " << saverctl.errors();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  saverctl.Signal(SIGTERM);
  ASSERT_TRUE(saverctl.Wait(5000));
  EXPECT_EQ(saverctl.endSignal(), SIGTERM) << saverctl.status() << ": " << saverctl.errors();
  bool gone = false;
  for (int i = 0; i < 300 && !gone; ++i) {
    gone = Gone(saver);
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(gone) << "the saver was left running";
  if (!gone) kill(saver, SIGKILL);
  EXPECT_FALSE(fs::exists(Path("out.gif")));
}

}  // namespace
}  // namespace w16::testing
