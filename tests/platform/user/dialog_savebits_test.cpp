// Dialogs and message boxes save the screen under them and put it back when
// they close: the picture below returns pixel for pixel, without the window
// below being asked to paint, at both depths; where the window below was
// invalidated meanwhile, it paints its new look there instead.
#include <gtest/gtest.h>

#include <cstring>

#include "support/dialog_test_support.h"

namespace w16::testing {
namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
const W16DLGITEM kItems[] = {
    {101, "EDIT", "text", 4, 4, 60, 12, kChild | WS_BORDER | WS_TABSTOP},
    {1, "BUTTON", "OK", 4, 20, 40, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
};
const W16DLGTEMPLATE kDialog = {800,
                                WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                                40,
                                30,
                                100,
                                40,
                                "Over the picture",
                                "MS Sans Serif",
                                8,
                                kItems};
const W16DLGTEMPLATE* const kDialogs[] = {&kDialog};
const W16MODULEDEF kModule = {"BITSMOD", "Save bits test", 4000, 5000, {}, {}, kDialogs};

bool nestBox = false;

BOOL Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG && nestBox) SetTimer(dialog, 1, 100, nullptr);
  if (message == WM_TIMER) {
    KillTimer(dialog, 1);
    MessageBox(dialog, "A box over the dialog and the picture, wider than the dialog is.", "Nested",
               MB_ICONHAND);
    return TRUE;
  }
  return RecordingDialogProc(dialog, message, wParam, lParam);
}

struct BitsCase {
  int depth;
  bool nested;
};
void PrintTo(const BitsCase& c, std::ostream* os) { *os << c.depth << (c.nested ? " nested" : ""); }

class DialogSaveBitsTest : public DialogTest, public ::testing::WithParamInterface<BitsCase> {};

TEST_P(DialogSaveBitsTest, PictureUnderneathComesBack) {
  nestBox = GetParam().nested;
  StartWith(kModule, nestBox ? "300 key Enter\n600 key Enter" : "300 key Enter", GetParam().depth);
  HWND saver = RecorderWindow();
  UpdateWindow(saver);
  HDC hdc = GetDC(saver);
  const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 128, 0), RGB(255, 255, 0), RGB(0, 0, 255),
                              RGB(255, 255, 255)};
  for (int16_t x = 0; x < 640; x += 6) {
    RECT stripe{x, static_cast<int16_t>(x / 3 % 50), static_cast<int16_t>(x + 6), 480};
    HBRUSH b = CreateSolidBrush(colours[x / 6 % 5]);
    FillRect(hdc, &stripe, b);
    DeleteObject(b);
  }
  ReleaseDC(saver, hdc);
  const Surface& screen = TheScreen().surface();
  std::vector<uint8_t> before(screen.bytes(), screen.bytes() + screen.stride() * screen.height());
  RecordedMessages().clear();

  EXPECT_EQ(DialogBox(instance_, MAKEINTRESOURCE(800), saver, Proc), IDOK);
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);

  EXPECT_EQ(std::memcmp(before.data(), screen.bytes(), before.size()), 0)
      << "the picture came back as it was";
  EXPECT_TRUE(MessagesFor(saver, {WM_ERASEBKGND, WM_PAINT}).empty()) << "without a repaint";
  EXPECT_EQ(GetActiveWindow(), saver) << "and the owner is active again";
}

INSTANTIATE_TEST_SUITE_P(Depths, DialogSaveBitsTest,
                         ::testing::Values(BitsCase{8, false}, BitsCase{24, false},
                                           BitsCase{8, true}, BitsCase{24, true}));

// A window that paints what it is asked to paint in the colour of the day.
COLORREF paintColour = RGB(255, 0, 0);
LRESULT PaintedProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProc(hwnd, message, wParam, lParam);
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  HBRUSH brush = CreateSolidBrush(paintColour);
  FillRect(hdc, &ps.rcPaint, brush);
  DeleteObject(brush);
  EndPaint(hwnd, &ps);
  return 0;
}

// Where, relative to the dialog's window rectangle, the window below is
// invalidated while the dialog is up; or the whole window, just before the
// dialog opens, with the paint still to come.
struct ChangeCase {
  const char* where;
  bool any;
  int left, top, right, bottom;  // offsets from the dialog's left and top
  bool paintsAgain;              // the window below paints after the close
  bool pendingAtOpen = false;
};
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.where; }

HWND painted = 0;
ChangeCase change;
RECT dialogRect{};

BOOL ChangingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    GetWindowRect(dialog, &dialogRect);
    if (change.any) SetTimer(dialog, 1, 100, nullptr);
  }
  if (message == WM_TIMER) {
    KillTimer(dialog, 1);
    const RECT& d = dialogRect;
    paintColour = RGB(0, 0, 255);
    RECT r{static_cast<int16_t>(d.left + change.left), static_cast<int16_t>(d.top + change.top),
           static_cast<int16_t>(d.left + change.right),
           static_cast<int16_t>(d.top + change.bottom)};
    InvalidateRect(painted, &r, TRUE);  // the window is at 0,0: screen and client agree
    return TRUE;
  }
  return RecordingDialogProc(dialog, message, wParam, lParam);
}

class DialogSaveBitsChangeTest : public DialogTest,
                                 public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(DialogSaveBitsChangeTest, WhatChangedUnderneathIsPaintedAfresh) {
  change = GetParam();
  StartWith(kModule, "300 key Enter", 24);
  WNDCLASS wc{};
  wc.lpfnWndProc = PaintedProc;
  wc.hInstance = instance_;
  wc.lpszClassName = "Painted";
  ASSERT_TRUE(RegisterClass(&wc));
  paintColour = RGB(255, 0, 0);
  painted = CreateWindowEx(0, "Painted", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, 0, 0, instance_,
                           nullptr);
  UpdateWindow(painted);
  if (change.pendingAtOpen) {
    paintColour = RGB(0, 0, 255);
    InvalidateRect(painted, nullptr, TRUE);
  }

  EXPECT_EQ(DialogBox(instance_, MAKEINTRESOURCE(800), painted, ChangingProc), IDOK);
  MSG msg;
  int paints = 0;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_PAINT && msg.hwnd == painted) ++paints;
    DispatchMessage(&msg);
  }

  // Every pixel: blue where the window was told its look changed, red elsewhere.
  const Surface& screen = TheScreen().surface();
  const RECT& d = dialogRect;
  int wrong = 0;
  DirtyRect blue{d.left + change.left, d.top + change.top, d.left + change.right,
                 d.top + change.bottom};
  if (!change.any) blue = DirtyRect{};
  if (change.pendingAtOpen) blue = DirtyRect{0, 0, 640, 480};
  for (int y = 0; y < screen.height(); ++y)
    for (int x = 0; x < screen.width(); ++x) {
      bool inBlue = x >= blue.left && x < blue.right && y >= blue.top && y < blue.bottom;
      uint32_t expected = inBlue ? 0x0000FF : 0xFF0000;
      if ((screen.Get(x, y) & 0xFFFFFF) != expected) ++wrong;
    }
  EXPECT_EQ(wrong, 0) << "pixels that show neither the old nor the new look where they should";
  EXPECT_EQ(paints > 0, change.paintsAgain);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, DialogSaveBitsChangeTest,
    ::testing::Values(ChangeCase{"nothing", false, 0, 0, 0, 0, false},
                      ChangeCase{"well outside the dialog", true, -30, -25, -10, -5, false},
                      ChangeCase{"wholly under the dialog", true, 10, 10, 40, 30, true},
                      ChangeCase{"across its left edge", true, -20, 5, 20, 25, true},
                      ChangeCase{"all of it, before it opened", false, 0, 0, 0, 0, true, true}));

}  // namespace
}  // namespace w16::testing
