// Both savers under Debian's screen saver daemon on a desktop of two
// monitors, selected the way its command tool selects a hack: the daemon
// starts one copy per monitor, each monitor shows a drawing saver, and the
// daemon's verbose log names no copy that crashed or ended abnormally.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/x11_host_desktop.h"
#include "support/saver_programs.h"

namespace w16::testing {
namespace {

class XScreenSaverDaemon : public HostDesktopTest {
 protected:
  void SetUp() override {
    HostDesktopTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (!CommandExists("xscreensaver") || !CommandExists("xscreensaver-command")) {
      GTEST_SKIP() << "the screen saver daemon is not installed (xscreensaver)";
    }
    home_ = HostHome();
    ASSERT_FALSE(home_.empty()) << "cannot make a home for the daemon's user";
    WriteSettings();
    HostCommand daemon = AsHostUser("/usr/bin/xscreensaver", {"-no-splash", "-verbose"});
    ASSERT_TRUE(daemon_.Start(daemon.program, daemon.arguments, HostEnvironment(home_)))
        << daemon_.errors();
    // The daemon answers its command tool once it has set itself up.
    ASSERT_TRUE(Eventually([&] { return Command({"-time"}) == 0 || !daemon_.Running(); }, 10000))
        << "the daemon did not answer: " << daemon_.errors();
    ASSERT_TRUE(daemon_.Running())
        << "the daemon ended with " << daemon_.status() << ": " << daemon_.errors();
  }

  void TearDown() override {
    if (daemon_.Running()) {
      Command({"-exit"});
      if (!daemon_.Wait(3000)) daemon_.Kill();
    }
    HostDesktopTest::TearDown();
  }

  // Never blanks, locks or fades by itself: only a selection shows a saver.
  void WriteSettings() {
    std::string programs;
    for (const std::string& program : ShippedPrograms()) {
      programs += "  " + HostProgram(program) + " -root \\n\\\n";
    }
    WriteHostFile(
        home_ / ".xscreensaver",
        "mode: one\nselected: 0\ntimeout: 1:00:00\nlock: False\nfade: False\nunfade: False\n"
        "splash: False\nprograms: \\\n" +
            programs + "\n");
  }

  int Command(const std::vector<std::string>& arguments) {
    HostCommand command = AsHostUser("/usr/bin/xscreensaver-command", arguments);
    return RunChild(command.program, command.arguments, HostEnvironment(home_), 5000).status;
  }

  std::filesystem::path home_;
  Child daemon_;
};

TEST_F(XScreenSaverDaemon, EachSaverDrawsOnBothMonitorsAndNeverCrashes) {
  const std::vector<std::string> programs = ShippedPrograms();
  for (size_t i = 0; i < programs.size(); ++i) {
    SCOPED_TRACE(programs[i]);
    // Its number in the programs list, counted from 1.
    ASSERT_EQ(Command({"-select", std::to_string(i + 1)}), 0) << daemon_.errors();
    const std::string path = HostProgram(programs[i]);
    EXPECT_TRUE(Eventually([&] { return ProcessesOf(path, server_->name()).size() == 2; }))
        << "not one copy per monitor";
    for (int monitor : {0, 1}) {
      std::string why;
      EXPECT_TRUE(MonitorDraws(monitor, &why)) << why;
    }
    EXPECT_TRUE(daemon_.Running()) << daemon_.errors();
  }
  // Switching savers ends the copies shown before by SIGTERM, which the log
  // must not call abnormal either.
  ASSERT_EQ(Command({"-deactivate"}), 0);
  Command({"-exit"});
  EXPECT_TRUE(daemon_.Wait(5000)) << "the daemon did not exit";
  const std::string log = daemon_.errors();
  for (const char* fault : {"crashed", "exited abnormally"}) {
    EXPECT_EQ(log.find(fault), std::string::npos) << "the log says \"" << fault << "\":\n" << log;
  }
  EXPECT_NE(log.find("forked \"" + HostProgram(programs.back())), std::string::npos)
      << "no saver ran:\n"
      << log;
}

}  // namespace
}  // namespace w16::testing
