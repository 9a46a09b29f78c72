// Dialogs and message boxes save the screen under them and put it back when
// they close: the picture below returns pixel for pixel, without the window
// below being asked to paint, at both depths.
#include <gtest/gtest.h>

#include <cstring>

#include "dialog_test_support.h"

namespace w16::testing {
namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// The button's id 1 is IDOK, the result the test expects DialogBox to return once Enter presses
// this default button.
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

// Proc is a plain callback with no link to the test's parameter, so the choice passes through this
// variable. Each run sets it before opening the dialog.
bool nestBox = false;

// When nesting, the box opens from a timer, once the dialog is running its own message loop. The
// timer is killed first because MessageBox pumps messages too, and another WM_TIMER would open a
// second box.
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
  // Nested, the timer is due 100 ms after the dialog starts, so the Enter at 300 closes the box
  // and the one at 600 the dialog.
  StartWith(kModule, nestBox ? "300 key Enter\n600 key Enter" : "300 key Enter", GetParam().depth);
  HWND saver = RecorderWindow();
  // Any paint still pending is done now, so it can't draw over the stripes or be recorded later.
  UpdateWindow(saver);
  HDC hdc = GetDC(saver);
  const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 128, 0), RGB(255, 255, 0), RGB(0, 0, 255),
                              RGB(255, 255, 255)};
  // Colour and top edge vary from stripe to stripe, so a block put back slightly off would differ.
  // At x = 156 the top is 52 % 50 = 2 and the colour is number 26 % 5 = 1.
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
  // A repaint left pending would only surface when messages are fetched, so the queue is drained
  // before the checks.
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

}  // namespace
}  // namespace w16::testing
