// How a run ends by a signal, on two monitors (one copy of the saver each,
// under one parent) and on one: whichever process gets SIGTERM, SIGINT or
// SIGHUP, every copy cleans up and the run ends by that signal, as whoever
// sent it expects; a copy that dies of anything else ends the run instead of
// leaving its monitor uncovered.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "e2e/x11_host_desktop.h"
#include "e2e/x11_program_fixture.h"

namespace w16::testing {
namespace {

constexpr int kMonitor = 400, kHeight = 300;

class MonitorSignals : public X11ProgramTest {
 protected:
  static void SetUpTestSuite() { StartTwoMonitorServer(kMonitor, kHeight); }

  void SetUp() override {
    X11ProgramTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    RequireTwoMonitors();
    if (IsSkipped() || HasFatalFailure()) return;
  }

  // The copies the run's parent started, the primary's first.
  static std::vector<pid_t> CopiesOf(pid_t parent) {
    std::ifstream list("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) +
                       "/children");
    std::vector<pid_t> copies;
    for (pid_t pid = 0; list >> pid;) copies.push_back(pid);
    return copies;
  }
};

TEST_F(MonitorSignals, EveryCopyEndsTheRunTheSameWay) {
  const std::string program = W16_BUILD_DIR "/sludger";
  enum Target { kParent, kPrimary, kSecondary };
  const struct {
    const char* behaviour;
    Target target;
    int signal;
    int endSignal;  // the run's, 0: it exits
    int status;     // when it exits
    const char* says;
  } cases[] = {
      {"SIGTERM to the primary copy", kPrimary, SIGTERM, SIGTERM, 0, ""},
      {"SIGINT to the parent", kParent, SIGINT, SIGINT, 0, ""},
      {"SIGHUP to the other copy", kSecondary, SIGHUP, SIGHUP, 0, ""},
      {"the other copy killed", kSecondary, SIGKILL, 0, 128 + SIGKILL,
       "the copy on monitor 2 ended by signal 9; ending the run"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.behaviour);
    std::filesystem::remove(Path("last.png"));
    Child saver;
    ASSERT_TRUE(saver.Start(program, {"/s"}, Environment({"W16_SNAPSHOT=" + Path("last.png")})))
        << saver.errors();
    std::vector<pid_t> copies;
    ASSERT_TRUE(Eventually([&] {
      copies = CopiesOf(saver.pid());
      return (copies.size() == 2 && ForeignWindowShown()) || !saver.Running();
    })) << "no two copies";
    ASSERT_TRUE(saver.Running()) << saver.errors();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    pid_t target = c.target == kParent ? saver.pid() : copies[c.target == kPrimary ? 0 : 1];
    kill(target, c.signal);
    ASSERT_TRUE(saver.Wait(5000)) << "the run went on";
    EXPECT_EQ(saver.endSignal(), c.endSignal) << "status " << saver.status();
    if (!c.endSignal) {
      EXPECT_EQ(saver.status(), c.status);
    }
    EXPECT_NE(saver.errors().find(c.says), std::string::npos) << saver.errors();
    EXPECT_TRUE(Eventually([&] { return ProcessesOf(program, server_->name()).empty(); }))
        << "a copy outlived the run";
    // The primary copy wrote what the run leaves before it ended.
    EXPECT_TRUE(std::filesystem::exists(Path("last.png")));
  }
}

TEST_F(MonitorSignals, OneCopyAloneEndsBySigtermToo) {
  Child saver;
  // A screen size of its own: one copy, in a window of that size.
  ASSERT_TRUE(saver.Start(W16_BUILD_DIR "/loomer", {"/s"},
                          Environment({"W16_SCREEN=400x300", "W16_SNAPSHOT=" + Path("last.png")})))
      << saver.errors();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  ASSERT_TRUE(saver.Running()) << saver.errors();
  saver.Signal(SIGTERM);
  ASSERT_TRUE(saver.Wait(5000));
  EXPECT_EQ(saver.endSignal(), SIGTERM) << "status " << saver.status() << ": " << saver.errors();
  EXPECT_TRUE(std::filesystem::exists(Path("last.png"))) << "it did not clean up first";
}

}  // namespace
}  // namespace w16::testing
