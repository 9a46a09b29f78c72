// The message order and the virtual clock: posted messages, then input,
// then paints, then timers; a late timer yields one message; the run limit
// delivers everything due at or before it and nothing after.
#include <gtest/gtest.h>

#include "startup/input_script.h"
#include "support/platform_fixture.h"

namespace w16::testing {
namespace {

// Checks what GetMessage hands out and when, on a clock that moves only when the program waits. A
// test creates a recording window, sets timers or scripted input, then either fetches messages one
// by one or pumps until the run stops. The recorded messages carry the time they arrived, so the
// checks compare exact milliseconds instead of tolerances. A test that needs a limit, an epoch or
// a script fills in SessionOptions and calls Start before it creates its window.
class MessageLoopTest : public PlatformTest {};

TEST_F(MessageLoopTest, PostedBeforePaintBeforeTimer) {
  HWND w = RecorderWindow();
  // Set up in the reverse of the expected order, so the result can't come from the order of the
  // calls.
  SetTimer(w, 7, 10, nullptr);
  PostMessage(w, WM_USER + 5, 0, 0);
  InvalidateRect(w, nullptr, TRUE);

  MSG msg;
  std::vector<UINT> order;
  for (int i = 0; i < 3 && GetMessage(&msg, 0, 0, 0); ++i) {
    order.push_back(msg.message);
    DispatchMessage(&msg);
  }
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 5, WM_PAINT, WM_TIMER}));
  EXPECT_EQ(Now(), 10u) << "the clock jumps straight to the timer";
}

TEST_F(MessageLoopTest, LateTimerYieldsOneMessageAndKeepsItsPhase) {
  HWND w = RecorderWindow();
  // Paints at once, so that no WM_PAINT is waiting to come out of GetMessage ahead of the timer.
  UpdateWindow(w);
  SetTimer(w, 1, 100, nullptr);
  // Something keeps the program busy past three periods.
  Backend().WaitUntil(350);
  MSG msg;
  ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
  EXPECT_EQ(msg.message, WM_TIMER);
  EXPECT_EQ(Now(), 350u);
  ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
  EXPECT_EQ(msg.message, WM_TIMER);
  // The ticks due at 100, 200 and 300 merge into the one delivered at 350; the next is 4 * 100.
  EXPECT_EQ(Now(), 400u) << "falls at t0 + k*p, not 350 + p";
}

TEST_F(MessageLoopTest, RunLimitDeliversWhatIsDueAtTheLimitAndNoMore) {
  struct Case {
    uint32_t limit;
    size_t ticks;
  };
  // A limit of 250 covers the ticks at 100 and 200, while 300 also takes in the one due exactly
  // then.
  for (Case c : {Case{0, 0}, Case{99, 0}, Case{100, 1}, Case{250, 2}, Case{300, 3}}) {
    SessionOptions options;
    options.runLimit = c.limit;
    Start(std::move(options));
    HWND w = RecorderWindow();
    SetTimer(w, 1, 100, nullptr);
    PumpUntilStopped();
    EXPECT_EQ(MessagesFor(w, {WM_TIMER}).size(), c.ticks) << "limit " << c.limit;
    EXPECT_TRUE(CurrentSession().runLimitReached);
  }
}

TEST_F(MessageLoopTest, ZeroPeriodTimerStillLetsTheClockMove) {
  SessionOptions options;
  options.runLimit = 50;
  Start(std::move(options));
  HWND w = RecorderWindow();
  SetTimer(w, 1, 0, nullptr);
  PumpUntilStopped();
  // A zero period ticks once per millisecond here, the tick due at the limit included.
  EXPECT_EQ(MessagesFor(w, {WM_TIMER}).size(), 50u);
}

TEST_F(MessageLoopTest, ARunsTimerPeriodReplacesWhatTheProgramAsks) {
  struct Case {
    std::optional<uint32_t> runPeriod;
    UINT asked;
    std::vector<uint32_t> ticks;
  };
  // The run's period wins whether it is shorter or longer than the one asked for, and also over
  // zero; without one, the program's own period stands.
  const Case cases[] = {
      {std::nullopt, 100, {100, 200, 300}},
      {20, 100, {20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220, 240, 260, 280, 300}},
      {150, 100, {150, 300}},
      {150, 0, {150, 300}},
  };
  for (const Case& c : cases) {
    SessionOptions options;
    options.runLimit = 300;
    options.timerPeriod = c.runPeriod;
    Start(std::move(options));
    HWND w = RecorderWindow();
    SetTimer(w, 1, c.asked, nullptr);
    PumpUntilStopped();
    std::vector<uint32_t> ticks;
    for (const Recorded& r : RecordedMessages())
      if (r.message == WM_TIMER) ticks.push_back(r.at);
    EXPECT_EQ(ticks, c.ticks) << "asked " << c.asked;
  }
}

TEST_F(MessageLoopTest, ScriptedInputArrivesAtItsTime) {
  SessionOptions options;
  options.runLimit = 1000;
  std::string error;
  ASSERT_TRUE(ParseInputScript("500 key A\n700 mousemove 10 20\n", &options.input, &error))
      << error;
  Start(std::move(options));
  HWND w = RecorderWindow();
  SetFocus(w);
  PumpUntilStopped();
  std::vector<uint32_t> keyTimes, moveTimes;
  for (const Recorded& r : RecordedMessages()) {
    if (r.message == WM_KEYDOWN) keyTimes.push_back(r.at);
    if (r.message == WM_CHAR) {
      // The script names the key A, but with no Shift held the character is lower case.
      EXPECT_EQ(r.wParam, 'a');
    }
    if (r.message == WM_MOUSEMOVE) moveTimes.push_back(r.at);
  }
  EXPECT_EQ(keyTimes, std::vector<uint32_t>{500});
  EXPECT_EQ(moveTimes, std::vector<uint32_t>{700});
  POINT p;
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 10);
  EXPECT_EQ(p.y, 20);
}

TEST_F(MessageLoopTest, TimeIsTheEpochPlusWholeSecondsOfTheClock) {
  SessionOptions options;
  options.epoch = 1000000;
  Start(std::move(options));
  EXPECT_EQ(w16crt::time(nullptr), 1000000);
  // 1999 ms holds one whole second, so the remaining 999 must not round up.
  Backend().WaitUntil(1999);
  EXPECT_EQ(w16crt::time(nullptr), 1000001);
}

TEST_F(MessageLoopTest, NothingLeftToWaitForEndsTheRun) {
  RecorderWindow();
  PumpUntilStopped();  // no timer, no script: must not hang
  EXPECT_TRUE(CurrentSession().runLimitReached);
}

TEST_F(MessageLoopTest, RegisteredMessagesAreSharedByNameWithoutCase) {
  UINT a = RegisterWindowMessage("ScreenSaver.Dripfall");
  // Registered messages start at 0xC000, above the WM_USER and WM_APP ranges.
  EXPECT_GE(a, 0xC000);
  EXPECT_EQ(RegisterWindowMessage("SCREENSAVER.DRIPFALL"), a);
  EXPECT_NE(RegisterWindowMessage("ScreenSaver.Lumiweave"), a);
  EXPECT_EQ(RegisterWindowMessage(""), 0);
}

TEST_F(MessageLoopTest, GeneratorFollowsTheOldRuntime) {
  // state = state * 214013 + 2531011, bits 16..30: from 1 the first values
  // are 41, 18467, 6334.
  EXPECT_EQ(w16crt::rand(), 41);
  EXPECT_EQ(w16crt::rand(), 18467);
  EXPECT_EQ(w16crt::rand(), 6334);
  // Seeding with 1 restarts the sequence: 214013 + 2531011 = 2745024, and shifted right by 16 bits
  // that is 41.
  w16crt::srand(1);
  EXPECT_EQ(w16crt::rand(), 41);
}

}  // namespace
}  // namespace w16::testing
