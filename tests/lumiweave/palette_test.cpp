// The animated palette and the rotation of its working entries.
#include <tuple>
#include <vector>

#include "lumiweave_fixture.h"

namespace lumiweave_test {
namespace {

using PaletteTest = LumiweaveTest;

struct Colour {
  BYTE r, g, b;
};

TEST_F(PaletteTest, BandsAndTheirBorders) {
  Start();
  BuildLumiweavePalette();
  ASSERT_NE(LumiweaveState.paletteHandle, 0);
  PALETTEENTRY made[110];
  ASSERT_EQ(GetPaletteEntries(LumiweaveState.paletteHandle, 0, 110, made), 110);

  const struct {
    int entry;
    Colour colour;
  } borders[] = {
      {0, {255, 0, 0}},  {17, {255, 0, 0}}, {18, {0, 0, 0}}, {36, {0, 0, 0}},
      {37, {0, 255, 0}}, {54, {0, 255, 0}}, {55, {0, 0, 0}}, {73, {0, 0, 0}},
      {74, {0, 0, 255}}, {90, {0, 0, 255}}, {91, {0, 0, 0}}, {109, {0, 0, 0}},
  };
  for (const auto& border : borders) {
    SCOPED_TRACE(testing::Message() << "entry " << border.entry);
    const PALETTEENTRY& e = made[border.entry];
    EXPECT_EQ(e.peRed, border.colour.r);
    EXPECT_EQ(e.peGreen, border.colour.g);
    EXPECT_EQ(e.peBlue, border.colour.b);
  }
  // The counts back up the borders: entries 0 to 17 and 37 to 54 make 18 each for red and green,
  // while 74 to 90 make only 17 for blue.
  int red = 0, green = 0, blue = 0;
  for (int i = 0; i < 110; ++i) {
    // PC_RESERVED marks an entry as open to palette animation; AnimatePalette leaves entries
    // without it unchanged.
    EXPECT_EQ(made[i].peFlags, PC_RESERVED) << "entry " << i;
    const PALETTEENTRY& w = LumiweaveState.workingEntries[i];
    EXPECT_EQ(std::make_tuple(w.peRed, w.peGreen, w.peBlue, w.peFlags),
              std::make_tuple(made[i].peRed, made[i].peGreen, made[i].peBlue, made[i].peFlags))
        << "working entry " << i;
    red += made[i].peRed == 255;
    green += made[i].peGreen == 255;
    blue += made[i].peBlue == 255;
  }
  EXPECT_EQ(red, 18);
  EXPECT_EQ(green, 18);
  EXPECT_EQ(blue, 17);
}

// Entries tagged with their own index, so that every move shows.
void TagWorkingEntries() {
  for (int i = 0; i < 110; ++i) {
    LumiweaveState.workingEntries[i] = PALETTEENTRY{static_cast<BYTE>(i), 0, 0, PC_RESERVED};
  }
}

// The rotation as described: one place at a time, `places` times.
std::vector<int> RotatedOnePlaceAtATime(unsigned places) {
  std::vector<int> tags(110);
  for (int i = 0; i < 110; ++i) tags[i] = i;
  // Entry 109 wraps round to entry 2, and entries 0 and 1 stay put, so the cycle is 108 places
  // long.
  for (unsigned k = 0; k < places; ++k) {
    int kept = tags[109];
    // Going down from the top reads each tag before it is overwritten. Going up would copy the tag
    // of entry 2 into all the entries above it.
    for (int i = 109; i > 2; --i) tags[i] = tags[i - 1];
    tags[2] = kept;
  }
  return tags;
}

TEST_F(PaletteTest, WorkingEntriesTwoTo109RotateUpwards) {
  Start();
  // 108 places are a full cycle and change nothing, 107 stop one short, and 109 equal 1. 65535,
  // the largest WORD, comes to 87 places, since 606 full cycles take up 65448.
  for (unsigned places : {0u, 1u, 3u, 107u, 108u, 109u, 65535u}) {
    SCOPED_TRACE(testing::Message() << places << " places");
    TagWorkingEntries();
    RotateWorkingEntries(static_cast<WORD>(places));
    std::vector<int> expected = RotatedOnePlaceAtATime(places);
    for (int i = 0; i < 110; ++i) {
      ASSERT_EQ(LumiweaveState.workingEntries[i].peRed, expected[i]) << "entry " << i;
    }
  }
}

TEST_F(PaletteTest, ATickRotatesRibbonWidthPlacesPerSubstep) {
  const struct {
    const char* ribbonWidth;
    // After k places, up to a full cycle, entry 2 holds tag 2 + 108 - k. A tick has ten substeps,
    // so width 1 turns 10 places and leaves tag 100, and width 3 turns 30 and leaves tag 80. Width
    // 0 moves nothing.
    int entry2After;  // the tag that entry 2 holds after one tick
  } cases[] = {{"0", 2}, {"1", 2 + 108 - 10}, {"3", 2 + 108 - 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "RibbonWidth " << c.ribbonWidth);
    Start();
    WriteSetting("RibbonWidth", c.ribbonWidth);
    HWND window = CreateSaver();
    // Tagging has to follow creation, which fills the working entries itself and would wipe out
    // the tags.
    TagWorkingEntries();
    SendMessage(window, WM_TIMER, SAVER_TIMER_ID, 0);
    EXPECT_EQ(LumiweaveState.workingEntries[0].peRed, 0);
    EXPECT_EQ(LumiweaveState.workingEntries[1].peRed, 1);
    EXPECT_EQ(LumiweaveState.workingEntries[2].peRed, c.entry2After);
    DestroyWindow(window);
    w16::EndSession();
  }
}

// Palette entries 1 to 109 take working entries 0 to 108; entry 0 keeps the
// colour it was made with.
TEST_F(PaletteTest, AnimationShiftsWorkingEntriesUpByOne) {
  Start();
  HWND window = CreateSaver();
  SendMessage(window, WM_TIMER, SAVER_TIMER_ID, 0);
  PALETTEENTRY shown[110];
  ASSERT_EQ(GetPaletteEntries(LumiweaveState.paletteHandle, 0, 110, shown), 110);
  EXPECT_EQ(shown[0].peRed, 255);
  for (int i = 1; i < 110; ++i) {
    // The working entries are read after the tick, so this compares the palette with their rotated
    // state, not with the bands as first made.
    const PALETTEENTRY& w = LumiweaveState.workingEntries[i - 1];
    EXPECT_EQ(std::make_tuple(shown[i].peRed, shown[i].peGreen, shown[i].peBlue),
              std::make_tuple(w.peRed, w.peGreen, w.peBlue))
        << "palette entry " << i;
  }
}

// With no room on the local heap for the palette's description the saver
// goes on with the fixed colours.
TEST_F(PaletteTest, NoMemoryForThePaletteMeansFixedColours) {
  Start(640, 480, 8);
  std::vector<HLOCAL> taken;
  // Big blocks go first, then ever smaller ones fill the gaps they leave, down to a single byte.
  // The limit of 10000 handles is shared by all sizes and ends the loop even if allocation never
  // fails.
  for (UINT size = 4000; size > 0; size /= 2) {
    while (taken.size() < 10000) {
      HLOCAL block = LocalAlloc(LPTR, size);
      if (!block) break;
      taken.push_back(block);
    }
  }
  // This checks the precondition: if such a block could still be had, the saver might get its
  // palette and the checks below would prove nothing about running out of memory.
  ASSERT_EQ(LocalAlloc(LPTR, 444), nullptr) << "the local heap could not be filled";
  HWND window = CreateSaver();
  EXPECT_EQ(LumiweaveState.paletteHandle, 0);
  EXPECT_EQ(LumiweaveState.workingEntries[17].peRed, 255) << "the working entries are still made";
  SendMessage(window, WM_TIMER, SAVER_TIMER_ID, 0);
  EXPECT_EQ(LumiweaveState.drawColours, 6);
  ASSERT_GT(LitPixels(), 0);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      // Value 0 passes as well, for the pixels that nothing was drawn on; the check above makes
      // sure that some are lit.
      ASSERT_LE(Raw(x, y), 6u) << "only the default palette's colours 1 to 6 at " << x << "," << y;
    }
  }
  DestroyWindow(window);
  for (HLOCAL block : taken) LocalFree(block);
}

}  // namespace
}  // namespace lumiweave_test
