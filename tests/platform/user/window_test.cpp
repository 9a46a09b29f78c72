// Windows: where a device context may draw, z-order, activation, painting,
// the close and destroy sequence, and the message-filter hook chain.
#include <gtest/gtest.h>

#include "core/screen.h"
#include "gdi/window_geometry.h"
#include "support/platform_fixture.h"

namespace w16::testing {
namespace {

// Checks window behaviour through its visible effects: the area a device context may draw on,
// pixels on the screen, and the messages that the recording windows receive. The tests create
// overlapping or nested windows on a 640 by 480 screen, act on them, then read the geometry or the
// recorded messages back. The hook test works without windows and follows calls through a log
// shared by two hook procedures.
class WindowTest : public PlatformTest {};

// Adds up the visible rectangles of the window's drawing area. The sum equals the number of pixels
// only as long as the rectangles don't overlap.
int VisibleArea(HWND hwnd) {
  gdi::DcGeometry g;
  EXPECT_TRUE(gdi::GetDcGeometry(hwnd, &g));
  int area = 0;
  for (const DirtyRect& r : g.visible) area += (r.right - r.left) * (r.bottom - r.top);
  return area;
}

TEST_F(WindowTest, DrawingStopsAtWindowsAbove) {
  HWND back = RecorderWindow(WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST);
  EXPECT_EQ(VisibleArea(back), 640 * 480);
  // For a popup the parent argument names the owner, so this window isn't clipped to it as a child
  // would be.
  HWND front = CreateWindowEx(0, "Recorder", "", WS_POPUP | WS_VISIBLE, 100, 100, 50, 40, back, 0,
                              instance_, nullptr);
  ASSERT_TRUE(front);
  EXPECT_EQ(VisibleArea(back), 640 * 480 - 50 * 40)
      << "an owned popup goes above its topmost owner";
  EXPECT_EQ(VisibleArea(front), 50 * 40);
  DestroyWindow(front);
  EXPECT_EQ(VisibleArea(back), 640 * 480);
}

TEST_F(WindowTest, TopmostWindowsStayAboveOthers) {
  HWND topmost = RecorderWindow(WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST);
  HWND plain = CreateWindowEx(0, "Recorder", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, 0, 0,
                              instance_, nullptr);
  // Though created later, the plain window goes below the topmost one, which covers the whole
  // screen.
  EXPECT_EQ(VisibleArea(plain), 0);
  EXPECT_EQ(WindowFromPoint(POINT{5, 5}), topmost);
}

TEST_F(WindowTest, ShowingAWindowErasesWithTheClassBrushThenPaints) {
  Screen& screen = TheScreen();
  // A value other than black, so that the erase can be seen to have changed the pixel.
  screen.surface().row8(5)[5] = 200;
  HWND w = RecorderWindow();
  MSG msg;
  ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
  EXPECT_EQ(msg.message, WM_PAINT);
  DispatchMessage(&msg);
  EXPECT_EQ(MessagesFor(w, {WM_ERASEBKGND}).size(), 1u);
  EXPECT_EQ(screen.surface().row8(5)[5], 0) << "the black class brush";
}

TEST_F(WindowTest, CloseDestroysAndDestroyReachesChildrenAfterTheParent) {
  HWND parent = RecorderWindow();
  HWND child = CreateWindowEx(0, "Recorder", "", WS_CHILD | WS_VISIBLE, 1, 1, 5, 5, parent, 0,
                              instance_, nullptr);
  // Drops the messages from creation, leaving only those of the close.
  RecordedMessages().clear();
  // Sent, not posted, so the windows are already gone when the call returns.
  SendMessage(parent, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(parent));
  EXPECT_FALSE(IsWindow(child));
  std::vector<std::pair<HWND, UINT>> destroys;
  for (const Recorded& r : RecordedMessages())
    if (r.message == WM_DESTROY) destroys.push_back({r.hwnd, r.message});
  ASSERT_EQ(destroys.size(), 2u);
  EXPECT_EQ(destroys[0].first, parent);
  EXPECT_EQ(destroys[1].first, child);
}

TEST_F(WindowTest, ActivationTellsBothWindows) {
  HWND a = RecorderWindow();
  HWND b = CreateWindowEx(0, "Recorder", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, 0, 0, instance_,
                          nullptr);
  // Creating a visible popup activates it, with no call to SetActiveWindow.
  EXPECT_EQ(GetActiveWindow(), b);
  bool aDeactivated = false;
  for (const Recorded& r : RecordedMessages())
    if (r.hwnd == a && r.message == WM_ACTIVATE && r.wParam == WA_INACTIVE) aDeactivated = true;
  EXPECT_TRUE(aDeactivated);
}

TEST_F(WindowTest, CursorMovesAreClampedToTheScreen) {
  SetCursorPos(700, -4);
  POINT p;
  GetCursorPos(&p);
  // 700 is brought back to the last column, 639, and -4 to row 0.
  EXPECT_EQ(p.x, 639);
  EXPECT_EQ(p.y, 0);
}

std::vector<std::string>* hookLog;
// Each procedure keeps its own link to the hook installed before it, which DefHookProc needs to
// pass the call on.
HOOKPROC nextOfFirst = nullptr;
HOOKPROC nextOfSecond = nullptr;
LRESULT FirstHook(int16_t code, WPARAM w, LPMSG m) {
  hookLog->push_back("first " + std::to_string(code));
  return DefHookProc(code, w, m, &nextOfFirst);
}
LRESULT SecondHook(int16_t code, WPARAM w, LPMSG m) {
  hookLog->push_back("second " + std::to_string(code));
  // Code 5 is answered here with 1, so the first hook never sees it; other codes go down the
  // chain.
  return code == 5 ? 1 : DefHookProc(code, w, m, &nextOfSecond);
}

TEST_F(WindowTest, NewestHookRunsFirstAndPassesOnThroughDefHookProc) {
  std::vector<std::string> log;
  hookLog = &log;
  nextOfFirst = SetWindowsHook(WH_MSGFILTER, FirstHook);
  nextOfSecond = SetWindowsHook(WH_MSGFILTER, SecondHook);
  // SetWindowsHook returns the previous hook, so the first one installed gets null, the end of the
  // chain.
  EXPECT_EQ(nextOfFirst, nullptr);
  EXPECT_EQ(nextOfSecond, FirstHook);
  MSG m{};
  EXPECT_FALSE(CallMsgFilter(&m, MSGF_DIALOGBOX));
  EXPECT_TRUE(CallMsgFilter(&m, 5));
  // MSGF_DIALOGBOX is 0, hence "second 0" and "first 0".
  EXPECT_EQ(log, (std::vector<std::string>{"second 0", "first 0", "second 5"}));
  EXPECT_TRUE(UnhookWindowsHook(WH_MSGFILTER, SecondHook));
  log.clear();
  CallMsgFilter(&m, MSGF_DIALOGBOX);
  EXPECT_EQ(log, (std::vector<std::string>{"first 0"}));
}

}  // namespace
}  // namespace w16::testing
