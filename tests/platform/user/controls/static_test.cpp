// Static controls and icons: the stock icons the platform draws, an icon
// control that takes its icon's size, and static text that is black when
// enabled and etched grey when disabled.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "support/dialog_test_support.h"

namespace w16::testing {
namespace {

// Draws stock icons and shows a dialog of static controls, then checks the pixels they leave on
// the screen. The icon test paints straight to the screen's device context and needs no dialog.
// The other one stores its reading step in look and opens dialog 900, where Proc runs look once at
// 100 ms before ending the dialog. Colours reduces a control to its set of distinct colours, so
// those checks don't depend on the shape of the letters.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// The icon control is given no size of its own; the 32 by 32 found later must come from its icon.
const W16DLGITEM kItems[] = {
    {108, "STATIC", "", 3, 3, 0, 0, kChild | SS_ICON},
    {110, "STATIC", "Enabled text", 40, 3, 60, 10, kChild | SS_LEFT},
    {111, "STATIC", "Disabled text", 40, 16, 60, 10, kChild | SS_LEFT | WS_DISABLED},
    {1, "BUTTON", "OK", 40, 30, 40, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
};
const W16DLGTEMPLATE kDialog = {900,       WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME,
                                10,        10,
                                110,       50,
                                "Statics", "MS Sans Serif",
                                8,         kItems};
const W16DLGTEMPLATE* const kDialogs[] = {&kDialog};
const W16MODULEDEF kModule = {"STATMOD", "Static test", 4000, 5000, {}, {}, kDialogs};

std::function<void(HWND)> look;

BOOL Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SendDlgItemMessage(dialog, 108, STM_SETICON, LoadIcon(0, IDI_HAND), 0);
    SetTimer(dialog, 1, 100, nullptr);
    return TRUE;
  }
  if (message == WM_TIMER) {
    KillTimer(dialog, 1);
    // Called without a test for empty, so look must be set before the dialog opens.
    look(dialog);
    EndDialog(dialog, 0);
    return TRUE;
  }
  return RecordingDialogProc(dialog, message, wParam, lParam);
}

std::set<uint32_t> Colours(HWND control) {
  RECT r;
  GetWindowRect(control, &r);
  RgbImage screen = ScreenImage();
  std::set<uint32_t> colours;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) colours.insert(RgbAt(screen, x, y));
  return colours;
}

class ControlStaticTest : public DialogTest {};

struct IconCase {
  const char* name;
  LPCSTR id;
  POINT at;
  COLORREF colour;
};

TEST_F(ControlStaticTest, StockIconsAreDrawnOverWhatIsThere) {
  StartWith(kModule);
  HDC hdc = GetDC(0);
  // The grey lies under both icons, at x 0 and 40, and gives a known background: a corner that is
  // still 192 grey shows the icon left it alone.
  RECT all{0, 0, 100, 40};
  FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
  EXPECT_TRUE(DrawIcon(hdc, 0, 0, LoadIcon(0, IDI_HAND)));
  EXPECT_TRUE(DrawIcon(hdc, 40, 0, LoadIcon(0, IDI_EXCLAMATION)));
  // No icon to draw must give FALSE; the pixels are read afterwards, so the stop sign must survive
  // this call at the same place.
  EXPECT_FALSE(DrawIcon(hdc, 0, 0, 0));
  ReleaseDC(0, hdc);
  // Points are screen pixels, so those of the second icon include its x of 40: 50, 26 is 10, 26
  // within the triangle.
  const IconCase cases[] = {
      {"stop sign corner", IDI_HAND, {0, 0}, RGB(192, 192, 192)},
      {"stop sign body", IDI_HAND, {8, 16}, RGB(255, 0, 0)},
      {"stop sign ring", IDI_HAND, {16, 2}, RGB(255, 255, 255)},
      {"stop sign cross", IDI_HAND, {16, 16}, RGB(255, 255, 255)},
      {"triangle corner", IDI_EXCLAMATION, {40, 0}, RGB(192, 192, 192)},
      {"triangle body", IDI_EXCLAMATION, {50, 26}, RGB(255, 255, 0)},
      {"exclamation mark", IDI_EXCLAMATION, {56, 14}, RGB(0, 0, 0)},
  };
  RgbImage screen = ScreenImage();
  for (const IconCase& c : cases) EXPECT_EQ(RgbAt(screen, c.at.x, c.at.y), c.colour) << c.name;
  EXPECT_EQ(LoadIcon(instance_, IDI_HAND), 0) << "programs here carry no icons";
}

TEST_F(ControlStaticTest, IconControlTakesItsIconsSize) {
  StartWith(kModule);
  RECT r{};
  std::set<uint32_t> icon, enabled, disabled;
  look = [&](HWND d) {
    GetWindowRect(GetDlgItem(d, 108), &r);
    icon = Colours(GetDlgItem(d, 108));
    enabled = Colours(GetDlgItem(d, 110));
    disabled = Colours(GetDlgItem(d, 111));
  };
  DialogBox(instance_, MAKEINTRESOURCE(900), 0, Proc);
  EXPECT_EQ(r.right - r.left, 32);
  EXPECT_EQ(r.bottom - r.top, 32);
  EXPECT_TRUE(icon.count(RGB(255, 0, 0)));
  // Whole sets are compared, so a blended shade at a letter's edge would fail too.
  EXPECT_EQ(enabled, (std::set<uint32_t>{RGB(0, 0, 0), RGB(192, 192, 192)}));
  EXPECT_EQ(disabled,
            (std::set<uint32_t>{RGB(128, 128, 128), RGB(255, 255, 255), RGB(192, 192, 192)}))
      << "etched: grey with white below and right";
}

}  // namespace
}  // namespace w16::testing
