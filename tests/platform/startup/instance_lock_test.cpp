// The run-time folder (XDG_RUNTIME_DIR's w16, else a private one under /tmp)
// and the instance locks in it: one a program and screen.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "startup/instance_lock.h"
#include "startup/runtime_folder.h"

namespace w16 {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder of its own, so locks and odd entries made by one are not seen by
// another.
class RuntimeFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "w16-runtime-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // Set only after mkdtemp has succeeded, so TearDown removes nothing but the folder made here.
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(RuntimeFolderTest, IsAPrivateFolderInXdgRuntimeDirOrUnderTmp) {
  std::string folder, error;
  ASSERT_TRUE(RuntimeFolder(dir_.c_str(), &folder, &error)) << error;
  EXPECT_EQ(folder, (dir_ / "w16").string());
  struct stat info;
  // lstat does not follow links, so the check below holds only for a real folder.
  ASSERT_EQ(lstat(folder.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  std::string tmp = "/tmp/w16-" + std::to_string(geteuid());
  // An empty or relative XDG_RUNTIME_DIR counts as not set. The cast gives the list a single
  // element type, without which the loop would not compile.
  for (const char* unset : {static_cast<const char*>(nullptr), "", "relative/run"}) {
    SCOPED_TRACE(unset ? unset : "(null)");
    // A /tmp folder another test left open would be refused, rightly; only
    // the name is this test's to check.
    RuntimeFolder(unset, &folder, &error);
    EXPECT_EQ(folder, tmp);
  }
}

// Three ways for w16 to be unacceptable: open to the group, a link, and a plain file.
TEST_F(RuntimeFolderTest, RefusesAFolderOthersCanEnterOrALinkToOne) {
  fs::create_directory(dir_ / "open");
  fs::create_directory(dir_ / "open" / "w16");
  // Set explicitly after creation, because the umask could have taken the group's rights away.
  fs::permissions(dir_ / "open" / "w16", fs::perms::owner_all | fs::perms::group_all);
  fs::create_directory(dir_ / "linked");
  fs::create_directory(dir_ / "elsewhere");
  // The link's target is private, so the link itself is the only ground for refusal.
  fs::permissions(dir_ / "elsewhere", fs::perms::owner_all);
  fs::create_directory_symlink(dir_ / "elsewhere", dir_ / "linked" / "w16");
  fs::create_directory(dir_ / "file");
  std::ofstream(dir_ / "file" / "w16") << "";
  for (const char* name : {"open", "linked", "file"}) {
    SCOPED_TRACE(name);
    std::string folder, error;
    EXPECT_FALSE(RuntimeFolder((dir_ / name).c_str(), &folder, &error));
    // The folder's name is filled in even when it is refused.
    EXPECT_NE(error.find(folder), std::string::npos) << error;
  }
}

TEST_F(RuntimeFolderTest, OneLockAProgramAndScreen) {
  std::string folder = dir_.string();
  // Starts as true, so a false afterwards shows that Acquire wrote it.
  bool other = true;
  // Held by pointer so that the lock can be given up in the middle of the test.
  auto first = std::make_unique<InstanceLock>();
  ASSERT_TRUE(first->Acquire(folder, "SLUDGER", ":5", &other));
  EXPECT_FALSE(other);
  struct Case {
    const char* module;
    const char* screen;
    bool otherRunning;
  };
  const Case cases[] = {
      {"SLUDGER", ":5", true},
      {"SLUDGER", ":6", false},
      {"LOOMER", ":5", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.module) + " on " + c.screen);
    // Lives for one pass, so a lock it gains is gone before the next case. Two objects in one
    // process must exclude each other here, which a lock owned by the process as a whole would not
    // do.
    InstanceLock second;
    EXPECT_EQ(second.Acquire(folder, c.module, c.screen, &other), !c.otherRunning);
    EXPECT_EQ(other, c.otherRunning);
  }
  // Destroying the holder frees the lock, and the same program and screen can be taken again.
  first.reset();
  InstanceLock after;
  EXPECT_TRUE(after.Acquire(folder, "SLUDGER", ":5", &other));
  EXPECT_FALSE(other);
  // A screen's name never leaves the folder.
  EXPECT_EQ(InstanceLock::FileName("LOOMER", "/tmp/launch-x/org.x:0"),
            "LOOMER@_tmp_launch-x_org.x:0.lock");
}

TEST_F(RuntimeFolderTest, ALockThatLeadsToADeviceIsNotOpened) {
  fs::create_symlink("/dev/null", dir_ / InstanceLock::FileName("SLUDGER", ":5"));
  InstanceLock lock;
  bool other = true;
  testing::internal::CaptureStderr();
  // Acquire fails, but other must turn false: a lock that cannot be opened is not the same as
  // another instance running.
  EXPECT_FALSE(lock.Acquire(dir_.string(), "SLUDGER", ":5", &other));
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(other);
  EXPECT_NE(said.find("device"), std::string::npos) << said;
}

}  // namespace
}  // namespace w16
