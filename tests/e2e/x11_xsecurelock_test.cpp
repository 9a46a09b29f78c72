// Both savers as the screen saver of Debian's xsecurelock on a desktop of
// two monitors. The locker runs its saver once per monitor, hosted in a
// window of its own (XSCREENSAVER_WINDOW, no arguments). Each monitor must
// show a drawing saver, no copy may die and be restarted, and the locker
// must end cleanly when unlocked. Unlocking goes through an authentication
// module of the test's own (XSECURELOCK_AUTH) that accepts at once, so no
// PAM set-up is needed: the locker starts it on a key and ends on its
// status 0, as with a correct password.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <set>
#include <thread>

#include "e2e/x11_host_desktop.h"
#include "support/saver_programs.h"

namespace w16::testing {
namespace {

using namespace std::chrono_literals;

class XSecureLock : public HostDesktopTest {
 protected:
  void SetUp() override {
    HostDesktopTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (!CommandExists("xsecurelock"))
      GTEST_SKIP() << "the screen locker is not installed (xsecurelock)";
    auth_ = WriteFile("auth_accept", "#!/bin/sh\nexit 0\n");
    ASSERT_EQ(chmod(auth_.c_str(), 0755), 0);
  }

  void Lock(const std::string &saver) {
    std::vector<std::string> env = Environment(
        {"XSECURELOCK_SAVER=" + saver, "XSECURELOCK_AUTH=" + auth_, "XSECURELOCK_NO_COMPOSITE=1"});
    ASSERT_TRUE(locker_.Start("/usr/bin/xsecurelock", {}, env)) << locker_.errors();
  }

  // The distinct copies of the saver seen running over the time.
  std::set<int> CopiesSeenFor(const std::string &saver, std::chrono::milliseconds time) {
    std::set<int> seen;
    auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
      for (int pid : ProcessesOf(saver, server_->name())) seen.insert(pid);
      std::this_thread::sleep_for(20ms);
    }
    return seen;
  }

  std::string auth_;
  Child locker_;
};

TEST_F(XSecureLock, EachSaverDrawsOnBothMonitorsAndTheLockerEndsCleanly) {
  for (const std::string &program : ShippedPrograms()) {
    SCOPED_TRACE(program);
    const std::string saver = std::string(W16_BUILD_DIR "/") + program;
    Lock(saver);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Eventually([&] {
      return ProcessesOf(saver, server_->name()).size() == 2 || !locker_.Running();
    })) << "not one copy per monitor; the locker says: "
        << locker_.errors();
    for (int monitor : {0, 1}) {
      std::string why;
      EXPECT_TRUE(MonitorDraws(monitor, &why)) << why;
    }
    // A copy that dies is started again at once; over two seconds the
    // same two copies must be all there is.
    std::set<int> copies = CopiesSeenFor(saver, 2s);
    std::string pids;
    for (int pid : copies) pids += " " + std::to_string(pid);
    EXPECT_EQ(copies.size(), 2u) << "a copy was restarted; copies seen:" << pids << "\n"
                                 << locker_.errors();
    ASSERT_TRUE(locker_.Running())
        << "the locker ended with " << locker_.status() << ": " << locker_.errors();
    Xdotool("key a");
    ASSERT_TRUE(locker_.Wait(5000)) << "the locker did not end on unlocking";
    EXPECT_EQ(locker_.status(), 0) << locker_.errors();
    EXPECT_TRUE(Eventually([&] { return ProcessesOf(saver, server_->name()).empty(); }, 3000))
        << "a copy outlived the locker";
  }
}

}  // namespace
}  // namespace w16::testing
