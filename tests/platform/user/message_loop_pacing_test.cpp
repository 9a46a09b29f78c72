// Frame pacing on a display with a real clock: the loop sleeps until the
// next timer, input or frame, so a very short timer runs once a frame, and a
// program kept busy by its timers still has its frames shown.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/screen.h"
#include "support/platform_fixture.h"

namespace w16::testing {
namespace {

// A display that shows a frame every 16 ms and whose clock moves only when
// the program waits or works (Busy), like a real one but without sleeping.
class PacedBackend final : public DisplayBackend {
 public:
  uint32_t Now() override { return now_; }
  void WaitUntil(uint32_t deadline) override {
    ++waits_;
    if (deadline != kForever && deadline > now_) now_ = deadline;
  }
  bool PollInput(InputEvent*) override { return false; }
  void Present(Screen& screen) override {
    presents_.push_back(now_);
    next_ = now_ + 16;
    screen.ClearDirty();
  }
  uint32_t NextFrameTime(uint32_t now) override { return now > next_ ? now : next_; }
  void Busy(uint32_t ms) { now_ += ms; }

  int waits_ = 0;
  std::vector<uint32_t> presents_;

 private:
  uint32_t now_ = 0;
  uint32_t next_ = 0;
};

PacedBackend* paced = nullptr;
uint32_t busyMs = 0;

LRESULT DrawingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER) {
    RecordedMessages().push_back(Recorded{hwnd, message, wParam, lParam, paced->Now()});
    HDC dc = GetDC(hwnd);
    SetPixel(dc, static_cast<int16_t>(RecordedMessages().size() % 50), 5, RGB(255, 0, 0));
    ReleaseDC(hwnd, dc);
    paced->Busy(busyMs);
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

class PacingTest : public PlatformTest {
 protected:
  void Run(uint32_t period, uint32_t busy) {
    auto backend = std::make_unique<PacedBackend>();
    paced = backend.get();
    busyMs = busy;
    SessionOptions options;
    options.backend = std::move(backend);
    options.runLimit = 320;
    Start(std::move(options));
    WNDCLASS wc{};
    wc.lpfnWndProc = DrawingProc;
    wc.hInstance = instance_;
    wc.lpszClassName = "PacingTestWindow";
    RegisterClass(&wc);
    HWND w = CreateWindowEx(0, "PacingTestWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, 64, 48, 0, 0,
                            instance_, nullptr);
    ASSERT_NE(w, 0);
    SetTimer(w, 1, period, nullptr);
    PumpUntilStopped();
  }
  size_t Ticks() const { return RecordedMessages().size(); }
};

TEST_F(PacingTest, ShortTimersRunOnceAFrameAndTheLoopSleepsBetween) {
  for (uint32_t period : {0u, 1u, 5u}) {
    SCOPED_TRACE(period);
    RecordedMessages().clear();
    Run(period, 0);
    // 320 ms of 16 ms frames: about twenty ticks, each shown, none spun.
    EXPECT_GE(Ticks(), 18u);
    EXPECT_LE(Ticks(), 22u);
    EXPECT_GE(paced->presents_.size(), Ticks() - 1);
    EXPECT_GE(paced->waits_, static_cast<int>(Ticks()));
  }
}

TEST_F(PacingTest, LongerTimersKeepTheirPeriod) {
  RecordedMessages().clear();
  Run(50, 0);
  std::vector<uint32_t> at;
  for (const Recorded& r : RecordedMessages()) at.push_back(r.at);
  EXPECT_EQ(at, (std::vector<uint32_t>{50, 100, 150, 200, 250, 300}));
}

TEST_F(PacingTest, AProgramBusyPastItsTimerStillShowsItsFrames) {
  RecordedMessages().clear();
  Run(1, 3);  // each tick works longer than the period
  ASSERT_GE(paced->presents_.size(), 10u);
  for (size_t i = 1; i < paced->presents_.size(); ++i) {
    EXPECT_LE(paced->presents_[i] - paced->presents_[i - 1], 20u) << i;
  }
}

}  // namespace
}  // namespace w16::testing
