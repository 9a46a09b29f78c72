// The saver window in run mode: creation, the timer, the black background,
// and whole runs headless.
#include <algorithm>
#include <cstring>
#include <vector>

#include "lumiweave_fixture.h"

namespace lumiweave_test {
namespace {

using WindowTest = LumiweaveTest;

TEST_F(WindowTest, EraseBackgroundPaintsTheWholeClientBlack) {
  Start(320, 240, 24);
  HWND window = CreateSaver();
  HDC screen = GetDC(0);
  // The screen is painted white first, so that the black found later can only come from the erase
  // message. The count of 320 * 240 lit pixels proves that the white really arrived.
  PatBlt(screen, 0, 0, 320, 240, WHITENESS);
  ReleaseDC(0, screen);
  ASSERT_EQ(LitPixels(), 320 * 240);
  HDC dc = GetDC(window);
  EXPECT_EQ(SendMessage(window, WM_ERASEBKGND, dc, 0), 0);
  ReleaseDC(window, dc);
  EXPECT_EQ(LitPixels(), 0);
}

TEST_F(WindowTest, CreationReadsTheSettingsAndTimesTheTicksWithSpeed) {
  // The first row gives the defaults for absent keys. In the last, 65535 shows that the whole WORD
  // range is kept, and a PWProtected of 7 that the number is stored as it is and not reduced to 0
  // or 1.
  const struct {
    const char* speed;  // null: no such key
    const char* ribbonWidth;
    const char* pwProtected;
    WORD expectedSpeed, expectedRibbonWidth, expectedPWProtected;
  } cases[] = {
      {nullptr, nullptr, nullptr, 50, 3, 0},
      {"75", "5", "1", 75, 5, 1},
      {"65535", "0", "7", 65535, 0, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "Speed " << (c.speed ? c.speed : "absent"));
    Start(320, 240, 8);
    if (c.speed) WriteSetting("Speed", c.speed);
    if (c.ribbonWidth) WriteSetting("RibbonWidth", c.ribbonWidth);
    if (c.pwProtected) WriteSetting("PWProtected", c.pwProtected);
    HWND window = CreateSaver();
    const LUMIWEAVESTATE& s = LumiweaveState;
    EXPECT_EQ(s.Speed, c.expectedSpeed);
    EXPECT_EQ(s.RibbonWidth, c.expectedRibbonWidth);
    EXPECT_EQ(s.PWProtected, c.expectedPWProtected);
    EXPECT_EQ(s.paletteOffset, 3.0);
    EXPECT_NE(s.timerHandle, 0);
    EXPECT_EQ(LitPixels(), 0) << "nothing is drawn before the first tick";
    // Two ticks must take exactly twice the period, 100 for a Speed of 50 and 150 for 75. The row
    // with 65535 is not pumped.
    if (c.expectedSpeed <= 100) {
      const uint32_t before = w16::Now();
      PumpTicks(2);
      EXPECT_EQ(w16::Now() - before, 2u * c.expectedSpeed);
    }
    DestroyWindow(window);
    w16::EndSession();
  }
}

TEST_F(WindowTest, ATimerMessageOfAnyIdRunsATick) {
  Start(320, 240, 24);
  HWND window = CreateSaver();
  SendMessage(window, WM_TIMER, 7, 0);
  // Creation leaves paletteOffset at 3.0, and a single tick takes it to 13.0.
  EXPECT_EQ(LumiweaveState.paletteOffset, 13.0) << "ten substeps";
  EXPECT_GT(LitPixels(), 0);
}

TEST_F(WindowTest, ASpeedOfZeroStillTicks) {
  Start(320, 240, 8);
  WriteSetting("Speed", "0");
  HWND window = CreateSaver();
  ASSERT_NE(LumiweaveState.timerHandle, 0);
  MSG msg;
  int ticks = 0;
  // The budget ends the loop after 1000 messages if too few of them are timer messages for this
  // window, so a missing tick fails the test and does not hang it.
  for (int budget = 1000; ticks < 5 && budget > 0 && GetMessage(&msg, 0, 0, 0); --budget) {
    ticks += msg.message == WM_TIMER && msg.hwnd == window;
    DispatchMessage(&msg);
  }
  EXPECT_EQ(ticks, 5);
}

TEST_F(WindowTest, DestructionDeletesThePalette) {
  Start(320, 240, 8);
  HWND window = CreateSaver();
  // The handle is copied before the window goes, so that it can still be asked about afterwards.
  // GetPaletteEntries returns 0 for a handle that no longer names a palette.
  const HPALETTE palette = LumiweaveState.paletteHandle;
  ASSERT_NE(palette, 0);
  DestroyWindow(window);
  PALETTEENTRY entry;
  EXPECT_EQ(GetPaletteEntries(palette, 0, 1, &entry), 0);
}

// Palette animation alone recolours the trails: a pixel keeps its value
// from one tick to the next while the colour it shows changes.
TEST_F(WindowTest, TrailsChangeColourWithoutBeingRedrawn) {
  Start(640, 480, 8);
  CreateSaver();
  PumpTicks(1);
  // Only shown is initialised here. raw is filled row by row below, in the order of Frame(), so
  // that one index i serves both.
  std::vector<uint32_t> raw, shown = Frame();
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) raw.push_back(Raw(x, y));
  }
  PumpTicks(1);
  int recoloured = 0;
  size_t i = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x, ++i) {
      // A pixel counts if it was drawn on, still holds the same value and yet shows another
      // colour. Redrawn pixels with a new value are left out.
      recoloured += raw[i] != 0 && Raw(x, y) == raw[i] && Shown(x, y) != shown[i];
    }
  }
  EXPECT_GT(recoloured, 0);
}

// The program as run mode starts it, until the run limit stops it.
TEST_F(WindowTest, AHeadlessRunGivesTheSamePictureEveryTime) {
  std::vector<uint32_t> frames[2];
  PALETTEENTRY palettes[2][110];
  for (int run = 0; run < 2; ++run) {
    Start(640, 480, 8, 7500);
    WinMain(instance_, 0, const_cast<LPSTR>("/s"), SW_SHOWNORMAL);
    // Confirms that the limit ended the run; the picture and palette are then copied before the
    // session is closed.
    EXPECT_TRUE(w16::CurrentSession().runLimitReached);
    frames[run] = Frame();
    EXPECT_EQ(GetPaletteEntries(LumiweaveState.paletteHandle, 0, 110, palettes[run]), 110);
    w16::EndSession();
  }
  // Two empty pictures would be equal too, so the first one must have more than 1000 lit pixels.
  EXPECT_GT(std::count_if(frames[0].begin(), frames[0].end(), [](uint32_t c) { return c != 0; }),
            1000);
  EXPECT_TRUE(frames[0] == frames[1]);
  EXPECT_EQ(memcmp(palettes[0], palettes[1], sizeof palettes[0]), 0);
}

}  // namespace
}  // namespace lumiweave_test
