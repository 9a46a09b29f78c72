// Lock files are opened as control.ini is: through symbolic links only to a
// regular file or a free name, never a device, FIFO or folder opened for
// writing, never waiting. Then control.ini's own lock, through the API.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/session.h"
#include "kernel/file_target.h"
#include "w16/kernel.h"

namespace w16::kernel {
namespace {

namespace fs = std::filesystem;

class LockFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "w16-lockfile-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    CurrentSession().profileDir.clear();
    fs::remove_all(dir_);
  }
  std::string At(const std::string& name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

TEST_F(LockFileTest, OpensOnlyRegularFilesAndFreeNames) {
  std::ofstream(At("plain")) << "";
  ASSERT_EQ(mkfifo(At("fifo").c_str(), 0600), 0);
  fs::create_directory(At("folder"));
  fs::create_symlink("/dev/null", At("to-device"));
  fs::create_symlink(At("fifo"), At("to-fifo"));
  fs::create_symlink(At("plain"), At("to-plain"));
  fs::create_symlink(At("to-device"), At("to-link-to-device"));
  struct Case {
    const char* name;
    bool opens;
  };
  const Case cases[] = {
      {"new", true},     {"plain", true},      {"to-plain", true}, {"fifo", false},
      {"folder", false}, {"to-device", false}, {"to-fifo", false}, {"to-link-to-device", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int fd = -1;
    std::string error;
    EXPECT_EQ(OpenLockFile(At(c.name), &fd, &error), c.opens) << error;
    if (!c.opens) {
      EXPECT_EQ(fd, -1);
      EXPECT_NE(error.find(c.name), std::string::npos) << error;
      continue;
    }
    ASSERT_GE(fd, 0);
    struct stat info;
    ASSERT_EQ(fstat(fd, &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(fcntl(fd, F_GETFL) & (O_ACCMODE | O_NONBLOCK), O_RDWR);
    EXPECT_TRUE(fcntl(fd, F_GETFD) & FD_CLOEXEC);
    close(fd);
  }
  EXPECT_TRUE(fs::is_regular_file(At("new")));
  EXPECT_EQ(fs::status(At("new")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(LockFileTest, ProfileWriteRefusesALockThatLeadsToADevice) {
  CurrentSession().profileDir = dir_.string();
  fs::create_symlink("/dev/null", At("control.ini.lock"));
  EXPECT_FALSE(WritePrivateProfileString("S", "K", "1", "control.ini"));
  EXPECT_FALSE(fs::exists(At("control.ini")));
  fs::remove(At("control.ini.lock"));
  ASSERT_EQ(mkfifo(At("control.ini.lock").c_str(), 0600), 0);
  EXPECT_FALSE(WritePrivateProfileString("S", "K", "1", "control.ini"));
  fs::remove(At("control.ini.lock"));
  EXPECT_TRUE(WritePrivateProfileString("S", "K", "1", "control.ini"));
  EXPECT_TRUE(fs::is_regular_file(At("control.ini.lock")));
}

}  // namespace
}  // namespace w16::kernel
