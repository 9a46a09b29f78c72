// The profile functions when the file is not what it should be: a FIFO or a
// folder in its place, one file shared through symbolic links by two profile
// folders under two writers at once, and a writer killed part way.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/session.h"
#include "kernel/replacement_file.h"
#include "user/help_file.h"
#include "w16/kernel.h"

namespace {

namespace fs = std::filesystem;

class ProfileFaultsTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "w16-faults-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    UseFolder(root_);
  }
  void TearDown() override {
    w16::kernel::ReplacementFile::UseNamedTemporaries(false);
    w16::CurrentSession().profileDir.clear();
    fs::remove_all(root_);
  }
  static void UseFolder(const fs::path& folder) {
    w16::CurrentSession().profileDir = folder.string();
  }
  static std::string Text(const char* section, const char* key) {
    char buffer[64];
    GetPrivateProfileString(section, key, "default", buffer, sizeof buffer, "control.ini");
    return buffer;
  }
  static std::string Get(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root_))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path root_;
};

// Neither reading nor writing may wait on these; the test's timeout catches a hang.
TEST_F(ProfileFaultsTest, SomethingOtherThanAFileReadsAsEmptyAndIsNeverReplaced) {
  const struct {
    const char* what;
    void (*make)(const fs::path&);
    bool (*still)(const fs::path&);
  } cases[] = {
      {"FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
       [](const fs::path& p) { return fs::is_fifo(p); }},
      {"folder", [](const fs::path& p) { fs::create_directory(p); },
       [](const fs::path& p) { return fs::is_directory(p); }},
      {"link to a FIFO",
       [](const fs::path& p) {
         ASSERT_EQ(mkfifo((p.string() + ".fifo").c_str(), 0600), 0);
         fs::create_symlink(p.filename().string() + ".fifo", p);
       },
       [](const fs::path& p) { return fs::is_symlink(p) && fs::is_fifo(p); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::path ini = root_ / "control.ini";
    fs::remove_all(ini);
    c.make(ini);
    EXPECT_EQ(Text("ScreenSaver", "Password"), "default");
    EXPECT_EQ(GetPrivateProfileInt("ScreenSaver.Dripfall", "Speed", 7, "control.ini"), 7);
    EXPECT_FALSE(WritePrivateProfileString("ScreenSaver", "Password", "x", "control.ini"));
    EXPECT_TRUE(c.still(ini));
  }
}

TEST_F(ProfileFaultsTest, HelpFileThatIsAFifoIsNotWaitedOn) {
  fs::path help = root_ / "control.hlp";
  ASSERT_EQ(mkfifo(help.c_str(), 0600), 0);
  EXPECT_FALSE(w16::user::FindHelpTopic(help.string(), 9000).has_value());
  std::ofstream(root_ / "real.hlp") << "[topic 9000]\ntitle: Passwords\n\nText.\n";
  fs::remove(help);
  fs::create_symlink("real.hlp", help);  // a link to a file is read through
  ASSERT_TRUE(w16::user::FindHelpTopic(help.string(), 9000).has_value());
  EXPECT_EQ(w16::user::FindHelpTopic(help.string(), 9000)->title, "Passwords");
}

TEST_F(ProfileFaultsTest, TwoFoldersLinkedToOneFileLoseNoUpdateFromTwoWriters) {
  constexpr int kRounds = 30;
  fs::create_directories(root_ / "shared");
  fs::create_directories(root_ / "a");
  fs::create_directories(root_ / "b");
  std::ofstream(root_ / "shared" / "control.ini") << "[Keep]\nthis=1\n";
  fs::create_symlink("../shared/control.ini", root_ / "a" / "control.ini");
  fs::create_symlink(root_ / "shared" / "control.ini", root_ / "b" / "control.ini");
  pid_t children[2];
  const char* sections[2] = {"ScreenSaver.Dripfall", "ScreenSaver.Lumiweave"};
  for (int child = 0; child < 2; ++child) {
    children[child] = fork();
    ASSERT_GE(children[child], 0);
    if (children[child] == 0) {
      UseFolder(root_ / (child ? "b" : "a"));
      bool ok = true;
      for (int i = 0; i < kRounds; ++i)
        ok &= WritePrivateProfileString(sections[child], ("k" + std::to_string(i)).c_str(),
                                        std::to_string(i).c_str(), "control.ini") != 0;
      _exit(ok ? 0 : 1);
    }
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  UseFolder(root_ / "a");
  int lost = 0;
  for (const char* section : sections)
    for (int i = 0; i < kRounds; ++i)
      lost +=
          GetPrivateProfileInt(section, ("k" + std::to_string(i)).c_str(), -1, "control.ini") != i;
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(GetPrivateProfileInt("Keep", "this", 0, "control.ini"), 1);
  EXPECT_TRUE(fs::is_symlink(root_ / "a" / "control.ini"));
  EXPECT_TRUE(fs::is_symlink(root_ / "b" / "control.ini"));
  EXPECT_TRUE(fs::exists(root_ / "shared" / "control.ini.lock"));  // beside the file, not the links
  EXPECT_FALSE(fs::exists(root_ / "a" / "control.ini.lock"));
}

// A writer killed at whatever point it has reached: the file stays whole
// (old or new), and after the next write no copy of it is left beside it.
TEST_F(ProfileFaultsTest, WritersKilledMidWriteLeaveTheFileWholeAndNoCopies) {
  for (bool named : {false, true}) {
    SCOPED_TRACE(named ? "named temporaries" : "unnamed temporaries");
    w16::kernel::ReplacementFile::UseNamedTemporaries(named);
    ASSERT_TRUE(WritePrivateProfileString("ScreenSaver", "Password", "scrambled", "control.ini"));
    const std::string padding(1 << 18, 'p');  // long enough writes to be caught inside one
    for (int round = 0; round < 6; ++round) {
      pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        for (int i = 0;; ++i)
          WritePrivateProfileString("Busy", "value", (std::to_string(i) + padding).c_str(),
                                    "control.ini");
      }
      usleep(2000 + round * 3000);
      kill(child, SIGKILL);
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      EXPECT_EQ(Text("ScreenSaver", "Password"), "scrambled");
      std::string whole = Get(root_ / "control.ini");
      EXPECT_EQ(whole.back(), '\n') << "a part-written file";
    }
    ASSERT_TRUE(WritePrivateProfileString("ScreenSaver", "Done", named ? "named" : "unnamed",
                                          "control.ini"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"control.ini", "control.ini.lock"}));
  }
}

}  // namespace
