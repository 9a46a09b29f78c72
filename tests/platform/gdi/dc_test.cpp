// Window device contexts: client coordinates, writes only inside the
// window's visible part, reads of the whole screen, and a clip that follows
// the windows when they move.
#include "support/gdi_test_support.h"

using namespace gditest;

namespace {

constexpr uint32_t kBackground = 0x33;
constexpr uint32_t kWhite = 255;  // the system slot of white

struct TwoWindows : ScreenSession {
  HWND lower = 0, upper = 0;
  TwoWindows() : ScreenSession(12, 8, 8) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "GdiTestWindow";
    RegisterClass(&wc);
    lower = CreateWindow("GdiTestWindow", "", WS_POPUP | WS_VISIBLE, 2, 1, 8, 6, 0, 0, 0, nullptr);
    upper = CreateWindow("GdiTestWindow", "", WS_POPUP | WS_VISIBLE, 6, 3, 4, 4, 0, 0, 0, nullptr);
    Paint(ScreenSurface(), [](int, int) { return kBackground; });
  }
  static bool In(int x, int y, int l, int t, int r, int b) {
    return x >= l && x < r && y >= t && y < b;
  }
  // Screen pixels the lower window may write: its rectangle less the upper one.
  static bool LowerVisible(int x, int y) { return In(x, y, 2, 1, 10, 7) && !In(x, y, 6, 3, 10, 7); }
};

TEST(WindowDC, FillsOnlyTheVisiblePartInClientCoordinates) {
  TwoWindows w;
  HDC dc = GetDC(w.lower);
  ASSERT_NE(dc, 0);
  RECT all{-5, -5, 40, 40};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EXPECT_TRUE(SurfaceIs(ScreenSurface(), [](int x, int y) {
    return TwoWindows::LowerVisible(x, y) ? kWhite : kBackground;
  }));
  EXPECT_EQ(SetPixel(dc, 0, 0, RGB(128, 0, 0)), RGB(128, 0, 0));
  EXPECT_EQ(ScreenSurface().Get(2, 1), 1u);
  EXPECT_EQ(SetPixel(dc, 5, 3, RGB(128, 0, 0)), CLR_INVALID);  // under the upper window
  EXPECT_EQ(ReleaseDC(w.upper, dc), 0);
  EXPECT_EQ(ReleaseDC(w.lower, dc), 1);
}

TEST(WindowDC, ReadsTheWholeScreenAsItIs) {
  TwoWindows w;
  ScreenSurface().Set(7, 4, 9);    // under the upper window
  ScreenSurface().Set(1, 1, 246);  // left of the lower window
  HDC dc = GetDC(w.lower);
  EXPECT_EQ(GetPixel(dc, 5, 3), RGB(166, 202, 240));
  EXPECT_EQ(GetPixel(dc, -1, 0), RGB(255, 251, 240));
  EXPECT_EQ(GetPixel(dc, -3, 0), CLR_INVALID);
  EXPECT_EQ(GetPixel(dc, 0, 7), CLR_INVALID);
  ReleaseDC(w.lower, dc);
}

TEST(WindowDC, ClipFollowsTheWindowsWhenTheyMove) {
  TwoWindows w;
  HDC dc = GetDC(w.lower);
  MoveWindow(w.upper, 0, 0, 1, 1, FALSE);
  PatBlt(dc, 0, 0, 8, 6, WHITENESS);
  EXPECT_TRUE(SurfaceIs(ScreenSurface(), [](int x, int y) {
    return TwoWindows::In(x, y, 2, 1, 10, 7) ? kWhite : kBackground;
  }));
  DestroyWindow(w.lower);
  EXPECT_EQ(SetPixel(dc, 1, 1, RGB(0, 0, 0)), CLR_INVALID);
  EXPECT_EQ(GetDC(w.lower), 0);
  ReleaseDC(w.lower, dc);
}

TEST(WindowDC, SelfCopyAcrossSeveralVisibleRectanglesReadsTheOldPixels) {
  TwoWindows w;
  Paint(ScreenSurface(), [](int x, int y) { return uint32_t(y * 16 + x); });
  w16::Surface before = Snapshot(ScreenSurface());
  HDC dc = GetDC(w.lower);
  // Moves the whole client one pixel right and down; the source reaches under
  // the upper window, which reads see.
  EXPECT_TRUE(BitBlt(dc, 1, 1, 8, 6, dc, 0, 0, SRCCOPY));
  EXPECT_TRUE(SurfaceIs(ScreenSurface(), [&](int x, int y) {
    bool written = TwoWindows::LowerVisible(x, y) && x >= 3 && y >= 2;
    return written ? before.Get(x - 1, y - 1) : before.Get(x, y);
  }));
  ReleaseDC(w.lower, dc);
}

}  // namespace
