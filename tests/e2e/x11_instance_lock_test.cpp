// Whether another copy of a saver runs is asked of the run-time folder
// (XDG_RUNTIME_DIR), the same way before the copies per monitor split as
// after, and never of the profile folder, which keeps only settings.
#include <gtest/gtest.h>

// After gtest, whose names Xlib's macros (None, Bool) would break.
#include <X11/Xlib.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

#include "e2e/x11_program_fixture.h"
#include "support/saver_programs.h"

namespace w16::testing {
namespace {

namespace fs = std::filesystem;

// Two monitors of 320 x 240 side by side; the left one is the primary.
constexpr int kMonitor = 320, kHeight = 240;

class InstanceLockTest : public X11ProgramTest {
 protected:
  static void SetUpTestSuite() { StartTwoMonitorServer(kMonitor, kHeight); }

  void SetUp() override {
    X11ProgramTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    RequireTwoMonitors();
    if (IsSkipped() || HasFatalFailure()) return;
    fs::create_directories(Path("profile"));
    fs::create_directories(Path("run"));
    fs::permissions(Path("run"), fs::perms::owner_all);
  }

  std::vector<std::string> LockEnvironment() const {
    // HOME's profile folder is not the one in use.
    return {"DISPLAY=" + server_->name(), "HOME=" + dir_.string(),
            "W16_PROFILE_DIR=" + Path("profile"), "XDG_RUNTIME_DIR=" + Path("run"),
            "PATH=/usr/bin:/bin"};
  }

  // Holds an exclusive lock on path, as a running copy would.
  int HoldLock(const std::string& path) {
    fs::path folder = fs::path(path).parent_path();
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all);
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    EXPECT_GE(fd, 0) << path;
    if (fd >= 0) {
      EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    }
    return fd;
  }

  // Override-redirect windows of another client, by their width.
  std::vector<int> FullScreenWidths() {
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    std::vector<int> widths;
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
      return widths;
    for (unsigned int i = 0; i < count; ++i) {
      XWindowAttributes a;
      if (XGetWindowAttributes(display_, children[i], &a) && a.map_state == IsViewable &&
          a.override_redirect && a.height == kHeight)
        widths.push_back(a.width);
    }
    if (children) XFree(children);
    return widths;
  }
};

TEST_F(InstanceLockTest, ALockInAnotherProfileFolderDoesNotStopTheSplit) {
  int held = HoldLock(Path(".config/w16/.SLUDGER.running"));
  Child saver;
  ASSERT_TRUE(saver.Start(W16_BUILD_DIR "/sludger", {"/s"}, LockEnvironment())) << saver.errors();
  bool split = Eventually([&] {
    return FullScreenWidths() == std::vector<int>{kMonitor, kMonitor};
  });
  std::vector<int> widths = FullScreenWidths();
  saver.Kill();
  close(held);
  ASSERT_TRUE(split) << "windows " << ::testing::PrintToString(widths) << "; " << saver.errors();
  EXPECT_TRUE(fs::is_empty(Path("profile"))) << "the profile folder holds a lock file";
  EXPECT_TRUE(fs::exists(Path("run/w16/SLUDGER@" + server_->name() + ".lock")));
}

TEST_F(InstanceLockTest, ACopyRunningOnTheDisplayKeepsAnotherFromStarting) {
  int held = HoldLock(Path("run/w16/SLUDGER@" + server_->name() + ".lock"));
  Child saver;
  ASSERT_TRUE(saver.Start(W16_BUILD_DIR "/sludger", {"/s"}, LockEnvironment())) << saver.errors();
  bool ended = saver.Wait(5000);
  std::vector<int> widths = FullScreenWidths();
  saver.Kill();
  close(held);
  EXPECT_TRUE(ended) << "a second copy ran; windows " << ::testing::PrintToString(widths);
  EXPECT_EQ(saver.status(), 0) << saver.errors();
  EXPECT_TRUE(fs::is_empty(Path("profile")));
}

TEST_F(InstanceLockTest, AHeadlessRunLeavesNothingInTheProfileFolder) {
  for (const std::string& program : ShippedPrograms()) {
    SCOPED_TRACE(program);
    ChildRun run =
        RunChild(std::string(W16_BUILD_DIR "/") + program, {"/s"},
                 {"W16_DISPLAY=headless", "W16_RUN=500ms", "W16_PROFILE_DIR=" + Path("profile"),
                  "XDG_RUNTIME_DIR=" + Path("run")});
    EXPECT_EQ(run.status, 124) << run.errors;
    EXPECT_TRUE(fs::is_empty(Path("profile")));
  }
}

}  // namespace
}  // namespace w16::testing
