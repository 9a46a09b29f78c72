// A fresh platform session for each test: a small screen, a module of the
// test's own, and a window class that records the messages it gets.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/session.h"
#include "startup/session_start.h"
#include "w16/w16.h"

namespace w16::testing {

struct Recorded {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  uint32_t at;  // ms of the clock
};

// Messages that reached windows of the "Recorder" class, in order.
std::vector<Recorded>& RecordedMessages();
LRESULT RecorderProc(HWND, UINT, WPARAM, LPARAM);

// A module with no resources, for tests that need an instance.
extern const W16MODULEDEF kEmptyModule;

class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(SessionOptions{}); }
  void TearDown() override { EndSession(); }
  // Starts anew with these options (module defaults to kEmptyModule).
  HINSTANCE Start(SessionOptions options);
  HWND RecorderWindow(DWORD style = WS_POPUP | WS_VISIBLE, DWORD exStyle = 0);
  // Runs a message loop until the run stops (give the session a run limit).
  void PumpUntilStopped();
  std::vector<UINT> MessagesFor(HWND hwnd, std::initializer_list<UINT> only) const;

  HINSTANCE instance_ = 0;
};

}  // namespace w16::testing
