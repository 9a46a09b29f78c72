// The profile functions on real files: where the file lives, what reads
// return, what writes leave on disk, and writes from two processes at once.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/session.h"
#include "support/unprivileged.h"
#include "w16/kernel.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

class ProfileTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "w16-profile-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    w16::CurrentSession().profileDir = root_.string();
  }
  void TearDown() override {
    w16::CurrentSession().profileDir.clear();
    fs::remove_all(root_);
  }

  fs::path Ini() const { return root_ / "control.ini"; }
  void Put(const std::string& bytes) const { std::ofstream(Ini(), std::ios::binary) << bytes; }
  std::string Get() const {
    std::ifstream in(Ini(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  static std::string Text(const char* section, const char* key, const char* fallback = "?") {
    char buffer[64];
    GetPrivateProfileString(section, key, fallback, buffer, sizeof buffer, "control.ini");
    return buffer;
  }
  static mode_t Mode(const fs::path& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode & 07777;
  }

  fs::path root_;
};

TEST_F(ProfileTest, WriteThenReadRoundTrips) {
  ASSERT_TRUE(WritePrivateProfileString("ScreenSaver.Dripfall", "speed", "50", "control.ini"));
  ASSERT_TRUE(WritePrivateProfileString("ScreenSaver", "Password", "\x8A\xE9 x", "control.ini"));
  EXPECT_EQ(Text("SCREENSAVER.dripfall", "SPEED"), "50");
  EXPECT_EQ(Text("screensaver", "password"), "\x8A\xE9 x");
  EXPECT_EQ(GetPrivateProfileInt("ScreenSaver.Dripfall", "Speed", 7, "control.ini"), 50);
  EXPECT_EQ(Get(), "[ScreenSaver.Dripfall]\nspeed=50\n\n[ScreenSaver]\nPassword=\x8A\xE9 x\n");
}

TEST_F(ProfileTest, AbsentFileSectionOrKeyGivesTheDefault) {
  EXPECT_EQ(GetPrivateProfileInt("S", "k", 42, "control.ini"), 42);
  EXPECT_EQ(GetPrivateProfileInt("S", "k", -1, "control.ini"), 65535);
  EXPECT_EQ(Text("S", "k", "dflt"), "dflt");
  Put("[S]\nk=1\n");
  EXPECT_EQ(GetPrivateProfileInt("T", "k", 42, "control.ini"), 42);
  EXPECT_EQ(GetPrivateProfileInt("S", "j", 42, "control.ini"), 42);
  EXPECT_EQ(Text("S", "j", nullptr), "");
  EXPECT_EQ(GetPrivateProfileInt("S", "k", 42, "missing.ini"), 42);
}

TEST_F(ProfileTest, NumbersReadAsTheOldPlatformRead) {
  struct Case {
    const char* stored;
    UINT read;
  } cases[] = {
      {"12abc", 12},     {"abc", 0},
      {" 7", 7},         {"\t 8", 8},
      {"65535", 65535},  {"-1", 65535},
      {"70000", 4464},   {"-", 0},
      {"", 0},           {"+5", 0},
      {"007", 7},        {"1 2", 1},
      {"-32768", 32768}, {"99999999999999999999", 65535},
  };
  for (const Case& c : cases) {
    Put("[S]\nk="s + c.stored + "\n");
    EXPECT_EQ(GetPrivateProfileInt("S", "k", 42, "control.ini"), c.read) << '"' << c.stored << '"';
  }
}

TEST_F(ProfileTest, StringsAreCutToTheBuffer) {
  Put("[S]\nk=abcdef\n");
  char buffer[8] = "#######";
  EXPECT_EQ(GetPrivateProfileString("S", "k", "", buffer, 4, "control.ini"), 3);
  EXPECT_EQ(std::string(buffer, 5), "abc\0#"s);
  EXPECT_EQ(GetPrivateProfileString("S", "k", "", buffer, 1, "control.ini"), 0);
  EXPECT_EQ(buffer[0], '\0');
  buffer[0] = '#';
  EXPECT_EQ(GetPrivateProfileString("S", "k", "", buffer, 0, "control.ini"), 0);
  EXPECT_EQ(GetPrivateProfileString("S", "k", "", buffer, -5, "control.ini"), 0);
  EXPECT_EQ(buffer[0], '#');
  EXPECT_EQ(GetPrivateProfileString("S", "x", "default", buffer, 5, "control.ini"), 4);
  EXPECT_STREQ(buffer, "defa");
}

TEST_F(ProfileTest, NullKeyListsTheSectionsKeys) {
  Put("[S]\nalpha=1\nbeta=2\nALPHA=3\n[T]\ngamma=4\n");
  char buffer[32];
  memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(GetPrivateProfileString("s", nullptr, "", buffer, sizeof buffer, "control.ini"), 11);
  EXPECT_EQ(std::string(buffer, 13), "alpha\0beta\0\0#"s);
  memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(GetPrivateProfileString("S", nullptr, "", buffer, 9, "control.ini"), 7);
  EXPECT_EQ(std::string(buffer, 10), "alpha\0b\0\0#"s);
  EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, "", buffer, sizeof buffer, "control.ini"), 4);
  EXPECT_EQ(std::string(buffer, 5), "S\0T\0\0"s);
  EXPECT_EQ(GetPrivateProfileString("none", nullptr, "", buffer, sizeof buffer, "control.ini"), 0);
  EXPECT_EQ(buffer[0], '\0');
}

TEST_F(ProfileTest, WriteKeepsEveryOtherByte) {
  const std::string before =
      "; kept\r\n[Desktop]\r\nWallpaper = (none)\r\n\r\n[ScreenSaver.Dripfall]\r\n"
      "speed=50\r\nOdd line\r\n\r\n[ScreenSaver]\r\nPassword=abc";
  Put(before);
  ASSERT_TRUE(WritePrivateProfileString("ScreenSaver.Dripfall", "Speed", "10", "control.ini"));
  std::string after = before;
  after.replace(after.find("speed=50"), 8, "speed=10");
  EXPECT_EQ(Get(), after);
  ASSERT_TRUE(WritePrivateProfileString("ScreenSaver.Dripfall", "Melt", "1", "control.ini"));
  after.replace(after.find("speed=10\r\n"), 10, "speed=10\r\nMelt=1\r\n");
  EXPECT_EQ(Get(), after);
}

TEST_F(ProfileTest, NullValueDeletesKeyAndNullKeyDeletesSection) {
  Put("[A]\nx=1\ny=2\n\n[B]\nz=3\n");
  ASSERT_TRUE(WritePrivateProfileString("a", "X", nullptr, "control.ini"));
  EXPECT_EQ(Get(), "[A]\ny=2\n\n[B]\nz=3\n");
  ASSERT_TRUE(WritePrivateProfileString("A", nullptr, nullptr, "control.ini"));
  EXPECT_EQ(Get(), "[B]\nz=3\n");
  EXPECT_EQ(Text("A", "y"), "?");
}

TEST_F(ProfileTest, DeletingFromNoFileCreatesNone) {
  EXPECT_TRUE(WritePrivateProfileString("A", "x", nullptr, "control.ini"));
  EXPECT_TRUE(WritePrivateProfileString("A", nullptr, nullptr, "control.ini"));
  EXPECT_FALSE(fs::exists(Ini()));
}

TEST_F(ProfileTest, NewFileIsPrivateAndAFolderIsMade) {
  w16::CurrentSession().profileDir = (root_ / "a" / "w16").string();
  ASSERT_TRUE(WritePrivateProfileString("S", "k", "v", "control.ini"));
  EXPECT_EQ(Mode(root_ / "a" / "w16" / "control.ini"), 0600u);
  EXPECT_EQ(Mode(root_ / "a" / "w16"), 0700u);
  EXPECT_EQ(Mode(root_ / "a"), 0700u);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(root_ / "a" / "w16")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names,
            (std::vector<std::string>{"control.ini", "control.ini.lock"}));  // no temporaries
}

TEST_F(ProfileTest, ExistingFileKeepsItsMode) {
  Put("[S]\nk=v\n");
  fs::permissions(Ini(), fs::perms(0640));
  ASSERT_TRUE(WritePrivateProfileString("S", "k", "w", "control.ini"));
  EXPECT_EQ(Mode(Ini()), 0640u);
}

TEST_F(ProfileTest, EveryReadSeesTheFileAsItIsNow) {
  Put("[S]\nk=1\n");
  EXPECT_EQ(GetPrivateProfileInt("S", "k", 0, "control.ini"), 1);
  Put("[S]\nk=2\n");
  EXPECT_EQ(GetPrivateProfileInt("S", "k", 0, "control.ini"), 2);
}

TEST_F(ProfileTest, NameWithSlashIsAPath) {
  w16::CurrentSession().profileDir = (root_ / "profile").string();
  fs::path elsewhere = root_ / "elsewhere.ini";
  ASSERT_TRUE(WritePrivateProfileString("S", "k", "5", elsewhere.c_str()));
  EXPECT_EQ(GetPrivateProfileInt("S", "k", 0, elsewhere.c_str()), 5);
  EXPECT_EQ(GetPrivateProfileInt("S", "k", 0, "elsewhere.ini"), 0);
  EXPECT_FALSE(fs::exists(root_ / "profile"));
}

TEST_F(ProfileTest, WithoutSessionFolderTheConfigFolderIsUsed) {
  std::string savedXdg = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
  std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
  w16::CurrentSession().profileDir.clear();
  setenv("XDG_CONFIG_HOME", (root_ / "xdg").c_str(), 1);
  EXPECT_TRUE(WritePrivateProfileString("S", "k", "1", "control.ini"));
  unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", (root_ / "home").c_str(), 1);
  EXPECT_TRUE(WritePrivateProfileString("S", "k", "2", "control.ini"));
  savedXdg.empty() ? unsetenv("XDG_CONFIG_HOME") : setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
  savedHome.empty() ? unsetenv("HOME") : setenv("HOME", savedHome.c_str(), 1);
  EXPECT_TRUE(fs::exists(root_ / "xdg" / "w16" / "control.ini"));
  EXPECT_TRUE(fs::exists(root_ / "home" / ".config" / "w16" / "control.ini"));
}

TEST_F(ProfileTest, FailedWritesReturnZeroAndChangeNothing) {
  Put("[S]\nk=v\n");
  EXPECT_FALSE(WritePrivateProfileString("S", "k", "two\nlines", "control.ini"));
  EXPECT_FALSE(WritePrivateProfileString("S]", "k", "v", "control.ini"));
  EXPECT_FALSE(WritePrivateProfileString("S", "a=b", "v", "control.ini"));
  EXPECT_FALSE(WritePrivateProfileString("S", ";k", "v", "control.ini"));
  EXPECT_FALSE(WritePrivateProfileString(nullptr, "k", "v", "control.ini"));
  EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", ""));
  EXPECT_EQ(Get(), "[S]\nk=v\n");
  fs::create_directory(root_ / "dir.ini");  // there, but not a file: never replaced
  EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", "dir.ini"));
  EXPECT_TRUE(fs::is_directory(root_ / "dir.ini"));
  std::ofstream(root_ / "plain") << "x";  // a folder that cannot be made
  w16::CurrentSession().profileDir = (root_ / "plain" / "w16").string();
  EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", "control.ini"));
}

// A folder the user may not write to: the old contents stay, and the write
// says it failed, whether the profile is new or already there.
TEST_F(ProfileTest, WriteIntoAReadOnlyFolderReturnsZero) {
  Put("[S]\nk=v\n");
  fs::permissions(Ini(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                             fs::perms::others_read);
  fs::permissions(root_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec);
  int written = w16::testing::RunUnprivileged([] {
    return WritePrivateProfileString("S", "k", "changed", "control.ini") +
           2 * WritePrivateProfileString("S", "k", "changed", "other.ini");
  });
  fs::permissions(root_, fs::perms::owner_all);
  EXPECT_EQ(written, 0);
  EXPECT_EQ(Get(), "[S]\nk=v\n");
  EXPECT_FALSE(fs::exists(root_ / "other.ini"));
}

TEST_F(ProfileTest, MalformedFileReadsAndAWriteKeepsTheRest) {
  const std::string junk = "\x7f\x00\xff[broken\n"s + std::string(1 << 20, '=') + "\n[S\nk=1\n";
  Put(junk + "[S]\r\nk=2\r\n");
  EXPECT_EQ(GetPrivateProfileInt("S", "k", 0, "control.ini"), 2);
  ASSERT_TRUE(WritePrivateProfileString("S", "k", "3", "control.ini"));
  EXPECT_EQ(Get(), junk + "[S]\r\nk=3\r\n");
}

TEST_F(ProfileTest, TwoProcessesWritingAtOnceLoseNothing) {
  constexpr int kKeys = 200;
  pid_t children[2];
  for (int child = 0; child < 2; ++child) {
    children[child] = fork();
    ASSERT_GE(children[child], 0);
    if (children[child] == 0) {
      bool ok = true;
      for (int i = 0; i < kKeys; ++i) {
        std::string key = std::to_string(child) + "-" + std::to_string(i);
        ok &= WritePrivateProfileString("Shared", key.c_str(), std::to_string(i).c_str(),
                                        "control.ini") != 0;
      }
      _exit(ok ? 0 : 1);
    }
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  int missing = 0;
  for (int child = 0; child < 2; ++child) {
    for (int i = 0; i < kKeys; ++i) {
      std::string key = std::to_string(child) + "-" + std::to_string(i);
      missing += GetPrivateProfileInt("Shared", key.c_str(), -1, "control.ini") != i;
    }
  }
  EXPECT_EQ(missing, 0);
}

}  // namespace
