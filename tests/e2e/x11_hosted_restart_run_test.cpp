// A hosted saver that starts again on its window's new size goes on with the
// same run: its W16_RUN limit ends it when the first run would have ended.
// A recording, which cannot follow such a restart, is refused up front.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "e2e/x11_program_fixture.h"
#include "support/run_program.h"

namespace w16::testing {
namespace {

using namespace std::chrono_literals;

std::string Hex(unsigned long window) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%lx", window);
  return text;
}

class HostedRestartRun : public X11ProgramTest {
 protected:
  static void SetUpTestSuite() { StartServer(320, 240); }
};

TEST_F(HostedRestartRun, TheRunLimitCountsFromTheFirstStart) {
  if (!ProgramsCanStartPrograms()) {
    GTEST_SKIP() << "the saver starts itself again at the new size, which the emulator of this "
                    "cross build cannot do without binfmt_misc";
  }
  unsigned long window = MakeWindow(160, 120);
  Child saver;
  auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(saver.Start(W16_BUILD_DIR "/loomer", {"-window-id", Hex(window)},
                          Environment({"W16_RUN=3s"})))
      << saver.errors();
  std::this_thread::sleep_for(1s);
  ASSERT_TRUE(saver.Running()) << saver.errors();
  ResizeWindow(window, 200, 150);  // it starts again a quarter of a second later
  ASSERT_TRUE(saver.Wait(10000)) << "still running 10 s later";
  double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_EQ(saver.status(), 124) << saver.errors();
  // Started afresh it would run 3 s more from the restart, past 4.25 s.
  EXPECT_GE(seconds, 2.9);
  EXPECT_LT(seconds, 4.0) << "the run limit started again with the new run";
  DestroyWindow(window);
}

TEST_F(HostedRestartRun, ARecordingInAHostsWindowIsRefused) {
  unsigned long window = MakeWindow(160, 120);
  ChildRun run = RunChild(W16_BUILD_DIR "/loomer", {"-window-id", Hex(window)},
                          Environment({"W16_RUN=2s", "W16_RECORD=" + Path("run.gif")}), 10000);
  EXPECT_EQ(run.status, 2) << run.errors;
  EXPECT_NE(run.errors.find("W16_RECORD: a saver in a host's window starts again"),
            std::string::npos)
      << run.errors;
  EXPECT_FALSE(std::filesystem::exists(Path("run.gif")));
  DestroyWindow(window);
}

}  // namespace
}  // namespace w16::testing
