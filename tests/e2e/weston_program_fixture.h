// Programs under a private weston: its outputs, side by side, are windows
// of the suite's X server (tests/support/wayland/weston.h), one weston for
// the suite. Tests skip, saying why, where weston cannot be had.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "e2e/x11_program_fixture.h"
#include "support/wayland/weston.h"

namespace w16::testing {

class WestonProgramTest : public X11ProgramTest {
 protected:
  // From a suite's SetUpTestSuite: outputs of width x height each.
  static void StartWeston(int outputs, int width, int height, uint32_t background) {
    StartServer(outputs * width, height);
    if (started_ != Xvfb::Started::Yes) return;
    weston_ = new Weston(server_->name(), outputs, width, height, background);
    westonStarted_ = weston_->Start();
  }
  static void TearDownTestSuite() {
    delete weston_;
    weston_ = nullptr;
    westonStarted_ = Weston::Started::Failed;
    X11ProgramTest::TearDownTestSuite();
  }

  void SetUp() override {
    X11ProgramTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (westonStarted_ == Weston::Started::NotInstalled)
      GTEST_SKIP() << "SKIPPED: " << weston_->error();
    ASSERT_EQ(westonStarted_, Weston::Started::Yes) << weston_->error();
    ASSERT_TRUE(weston_->Running()) << weston_->error();
  }

  static inline Weston* weston_ = nullptr;
  static inline Weston::Started westonStarted_ = Weston::Started::Failed;
};

}  // namespace w16::testing
