// Logical palettes: palette-relative colours at both depths, realization
// into the system palette, and animation that recolours what is drawn.
#include <cstring>
#include <vector>

#include "support/gdi_test_support.h"

using namespace gditest;

namespace {

// Builds the variable-length block that CreatePalette reads: a header followed directly by the
// entries. LOGPALETTE already holds one entry, so the block is one entry larger than needed. It is
// freed on return, so the palette must have its own copy. The caller owns the handle.
HPALETTE MakePalette(const std::vector<PALETTEENTRY>& entries) {
  std::vector<uint8_t> block(sizeof(LOGPALETTE) + entries.size() * sizeof(PALETTEENTRY));
  auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = static_cast<WORD>(entries.size());
  std::memcpy(lp->palPalEntry, entries.data(), entries.size() * sizeof(PALETTEENTRY));
  return CreatePalette(lp);
}

// Leaves out peFlags, so comparisons look at the colour alone.
COLORREF Colour(const PALETTEENTRY& e) { return RGB(e.peRed, e.peGreen, e.peBlue); }

TEST(Palette, DefaultPaletteGivesTheDarkColoursAtOneToSix) {
  const COLORREF dark[] = {RGB(128, 0, 0), RGB(0, 128, 0),   RGB(128, 128, 0),
                           RGB(0, 0, 128), RGB(128, 0, 128), RGB(0, 128, 128)};
  for (int depth : {8, 24}) {
    ScreenSession session(7, 1, depth);
    ScreenDC screen;
    for (int i = 1; i <= 6; ++i) {
      SCOPED_TRACE(::testing::Message() << "depth " << depth << " index " << i);
      EXPECT_EQ(SetPixel(screen, i, 0, PALETTEINDEX(i)), dark[i - 1]);
      EXPECT_EQ(GetPixel(screen, i, 0), dark[i - 1]);
      COLORREF c = dark[i - 1];
      // A COLORREF keeps red in its low byte, but a 24-bit surface keeps it in the high one:
      // RGB(128, 0, 0) is 0x000080 as a COLORREF and 0x800000 as a pixel.
      uint32_t rgb = uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
      // At depth 8 the stored value is the system slot, which for these six entries equals the
      // palette index.
      EXPECT_EQ(ScreenSurface().Get(i, 0), depth == 8 ? uint32_t(i) : rgb);
    }
  }
}

TEST(Palette, IndexBeyondThePaletteUsesEntryZero) {
  for (int depth : {8, 24}) {
    SCOPED_TRACE(::testing::Message() << "depth " << depth);
    ScreenSession session(4, 1, depth);
    ScreenDC screen;
    // The default palette has 20 entries, so 20 is the first index past its end and falls back to
    // entry 0, black.
    EXPECT_EQ(SetPixel(screen, 0, 0, PALETTEINDEX(20)), RGB(0, 0, 0));
    // Entry 0 is reserved so that at depth 8 realization gives it a slot of its own. Its exact
    // colour then comes back instead of the nearest static one.
    HPALETTE pal = MakePalette({{10, 20, 30, PC_RESERVED}, {40, 50, 60, 0}, {70, 80, 90, 0}});
    SelectPalette(screen, pal, FALSE);
    RealizePalette(screen);
    COLORREF first = SetPixel(screen, 0, 0, PALETTEINDEX(0));
    EXPECT_EQ(first, RGB(10, 20, 30));
    // With three entries, 3 is the first index beyond the end and 0xFFFF the largest possible;
    // both must act as index 0.
    EXPECT_EQ(SetPixel(screen, 1, 0, PALETTEINDEX(3)), first);
    EXPECT_EQ(SetPixel(screen, 2, 0, PALETTEINDEX(0xFFFF)), first);
    EXPECT_EQ(ScreenSurface().Get(2, 0), ScreenSurface().Get(0, 0));
  }
}

TEST(Palette, ForegroundRealizationFillsSlotsFromTen) {
  ScreenSession session(8, 1, 8);
  ScreenDC screen;
  HPALETTE pal = MakePalette({{255, 0, 0, PC_RESERVED},  // a static colour, but reserved
                              {0, 0, 255, 0},            // matches the static blue
                              {1, 2, 3, PC_RESERVED},
                              {7, 7, 7, 0},
                              {0, 0, 0, 0}});
  EXPECT_EQ(SelectPalette(screen, pal, FALSE), GetStockObject(DEFAULT_PALETTE));
  // The result counts the system slots that were rewritten: entries 0, 2 and 3 take new ones,
  // while blue and black match static colours. Realizing again changes nothing and returns 0.
  EXPECT_EQ(RealizePalette(screen), 3u);
  EXPECT_EQ(RealizePalette(screen), 0u);
  // The slot expected for each entry. Entry 0 is red like static slot 249 but gets slot 10,
  // because a reserved entry may be animated and must not share a static slot.
  const uint32_t slots[] = {10, 252, 11, 12, 0};
  for (int i = 0; i < 5; ++i) {
    SetPixel(screen, i, 0, PALETTEINDEX(i));
    EXPECT_EQ(ScreenSurface().Get(i, 0), slots[i]) << i;
  }
  PALETTEENTRY system[256];
  ASSERT_EQ(GetSystemPaletteEntries(screen, 0, 256, system), 256u);
  EXPECT_EQ(Colour(system[10]), RGB(255, 0, 0));
  EXPECT_EQ(Colour(system[11]), RGB(1, 2, 3));
  EXPECT_EQ(Colour(system[12]), RGB(7, 7, 7));
  // The twenty static colours must come through realization unchanged, since other drawing relies
  // on them.
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(Colour(system[w16::StaticColourSlot(i)]), Colour(w16::kStaticColours[i])) << i;
  }
  // A second palette takes the same slots; the first one's mapping is gone,
  // so its colours fall back to the nearest static colours.
  HPALETTE next = MakePalette({{9, 9, 9, PC_RESERVED}});
  HDC other = CreateCompatibleDC(screen);
  SelectPalette(other, next, FALSE);
  EXPECT_EQ(RealizePalette(other), 1u);  // only slot 10 is rewritten
  // Red was in slot 10 before the second palette overwrote it, so the same index now stores static
  // slot 249.
  EXPECT_EQ(SetPixel(screen, 0, 0, PALETTEINDEX(0)), RGB(255, 0, 0));
  EXPECT_EQ(ScreenSurface().Get(0, 0), 249u);
  DeleteDC(other);
}

TEST(Palette, AnimationRecoloursDrawnPixelsAtOnce) {
  ScreenSession session(4, 1, 8);
  ScreenDC screen;
  HPALETTE pal = MakePalette({{0, 0, 0, PC_RESERVED},
                              {10, 10, 10, PC_RESERVED},
                              {20, 20, 20, PC_RESERVED},
                              {30, 30, 30, 0}});
  SelectPalette(screen, pal, FALSE);
  RealizePalette(screen);
  SetPixel(screen, 0, 0, PALETTEINDEX(1));
  SetPixel(screen, 1, 0, PALETTEINDEX(3));
  // The raw slot number, the palette version and an emptied dirty rectangle are taken before the
  // animation, to separate a palette change from a pixel write.
  uint32_t raw = ScreenSurface().Get(0, 0);
  uint64_t version = w16::TheScreen().paletteVersion();
  w16::TheScreen().ClearDirty();
  const PALETTEENTRY fresh[] = {
      {200, 0, 0, PC_RESERVED}, {0, 200, 0, PC_RESERVED}, {0, 0, 200, PC_RESERVED}, {1, 1, 1, 0}};
  // Entries 1 to 3 are in reach, so the count of 10 is cut to 3 and the fourth new colour is not
  // used. Entry 3 is not reserved and keeps its colour, leaving two changes.
  AnimatePalette(pal, 1, 10, fresh);  // the count is clipped to the palette
  EXPECT_EQ(ScreenSurface().Get(0, 0), raw);
  EXPECT_EQ(GetPixel(screen, 0, 0), RGB(200, 0, 0));
  EXPECT_EQ(GetPixel(screen, 1, 0), RGB(30, 30, 30));  // not reserved: not animated
  // No pixel is written, so the dirty rectangle stays empty and the version is the sign that the
  // displayed colours changed.
  EXPECT_GT(w16::TheScreen().paletteVersion(), version);
  EXPECT_TRUE(w16::TheScreen().dirty().empty());
  PALETTEENTRY now[4];
  ASSERT_EQ(GetPaletteEntries(pal, 0, 4, now), 4u);
  EXPECT_EQ(Colour(now[0]), RGB(0, 0, 0));
  EXPECT_EQ(Colour(now[1]), RGB(200, 0, 0));
  EXPECT_EQ(Colour(now[2]), RGB(0, 200, 0));
  EXPECT_EQ(Colour(now[3]), RGB(30, 30, 30));
  // Two entries remain from index 2, so 2 is returned for a request of 9. A count of 0 asks for
  // the palette's size and needs no buffer.
  EXPECT_EQ(GetPaletteEntries(pal, 2, 9, now), 2u);
  EXPECT_EQ(GetPaletteEntries(pal, 0, 0, nullptr), 4u);
  // Neither a start just past the last entry nor a null source may be read from; the test checks
  // no result here.
  AnimatePalette(pal, 4, 1, fresh);
  AnimatePalette(pal, 0, 1, nullptr);
}

TEST(Palette, TrueColourAnimationChangesOnlyTheLogicalEntries) {
  ScreenSession session(2, 1, 24);
  ScreenDC screen;
  HPALETTE pal = MakePalette({{10, 20, 30, PC_RESERVED}});
  SelectPalette(screen, pal, FALSE);
  // A 24-bit screen has no system palette to fill, so nothing is realized.
  EXPECT_EQ(RealizePalette(screen), 0u);
  SetPixel(screen, 0, 0, PALETTEINDEX(0));
  const PALETTEENTRY fresh{90, 80, 70, PC_RESERVED};
  AnimatePalette(pal, 0, 1, &fresh);
  SetPixel(screen, 1, 0, PALETTEINDEX(0));
  // The first pixel keeps the colour it was drawn with, (10, 20, 30) or 0x0A141E. The second,
  // drawn after the animation, gets (90, 80, 70) or 0x5A5046.
  EXPECT_EQ(ScreenSurface().Get(0, 0), 0x0A141Eu);
  EXPECT_EQ(ScreenSurface().Get(1, 0), 0x5A5046u);
  PALETTEENTRY system[4];
  EXPECT_EQ(GetSystemPaletteEntries(screen, 0, 4, system), 0u);
}

TEST(Palette, UnrealizedPaletteOnAPaletteDisplayUsesTheNearestStaticColour) {
  ScreenSession session(1, 1, 8);
  ScreenDC screen;
  // RealizePalette is left out on purpose: without a slot of its own, (250, 0, 0) is drawn as
  // static red, slot 249.
  SelectPalette(screen, MakePalette({{250, 0, 0, PC_RESERVED}}), FALSE);
  EXPECT_EQ(SetPixel(screen, 0, 0, PALETTEINDEX(0)), RGB(255, 0, 0));
  EXPECT_EQ(ScreenSurface().Get(0, 0), 249u);
}

TEST(Palette, BadDescriptionsAndHandlesAreRefused) {
  ScreenSession session(1, 1, 8);
  ScreenDC screen;
  // The version is valid and the count is 0, so the count alone causes the refusal. Afterwards the
  // count is made valid and the version wrong.
  LOGPALETTE lp{0x300, 0, {{1, 2, 3, 0}}};
  EXPECT_EQ(CreatePalette(nullptr), 0);
  EXPECT_EQ(CreatePalette(&lp), 0);
  lp.palNumEntries = 1;
  lp.palVersion = 0x200;
  EXPECT_EQ(CreatePalette(&lp), 0);
  EXPECT_EQ(SelectPalette(screen, 0, FALSE), 0);
  // A live handle of the wrong kind must be refused just like a null one.
  EXPECT_EQ(SelectPalette(screen, static_cast<HPALETTE>(GetStockObject(WHITE_BRUSH)), FALSE), 0);
  EXPECT_EQ(RealizePalette(0), 0u);
  EXPECT_EQ(GetPaletteEntries(0, 0, 1, nullptr), 0u);
  PALETTEENTRY e[8];
  // Slots 250 to 255 are all that remain, so 6 entries are copied instead of 10.
  EXPECT_EQ(GetSystemPaletteEntries(screen, 250, 10, e), 6u);
  EXPECT_EQ(GetSystemPaletteEntries(0, 0, 1, e), 0u);
}

TEST(Palette, DeletedPaletteLeavesItsContextsOnTheDefault) {
  ScreenSession session(1, 1, 8);
  ScreenDC screen;
  HPALETTE pal = MakePalette({{1, 2, 3, PC_RESERVED}});
  SelectPalette(screen, pal, FALSE);
  RealizePalette(screen);
  EXPECT_TRUE(DeleteObject(pal));
  // Index 4 lies beyond the deleted palette's single entry, so dark blue can come only from the
  // default palette.
  EXPECT_EQ(SetPixel(screen, 0, 0, PALETTEINDEX(4)), RGB(0, 0, 128));
  EXPECT_EQ(SelectPalette(screen, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE),
            GetStockObject(DEFAULT_PALETTE));
}

TEST(DeviceCaps, DescribeTheScreenAtEachDepth) {
  // Expected values for the 8-bit and the 24-bit screen. Without a palette the number of colours
  // is -1 and the palette sizes are 0.
  const struct {
    int16_t index;
    int16_t at8, at24;
  } cases[] = {
      {NUMCOLORS, 20, -1}, {BITSPIXEL, 8, 24},    {PLANES, 1, 1},       {HORZRES, 320, 320},
      {VERTRES, 200, 200}, {SIZEPALETTE, 256, 0}, {NUMRESERVED, 20, 0}, {RASTERCAPS, RC_PALETTE, 0},
  };
  for (int depth : {8, 24}) {
    ScreenSession session(320, 200, depth);
    ScreenDC screen;
    HDC mem = CreateCompatibleDC(screen);
    for (const auto& c : cases) {
      int16_t want = depth == 8 ? c.at8 : c.at24;
      EXPECT_EQ(GetDeviceCaps(screen, c.index), want) << c.index << " depth " << depth;
      // A memory context must describe the same device as the screen it was made from.
      EXPECT_EQ(GetDeviceCaps(mem, c.index), want) << c.index << " depth " << depth;
    }
    EXPECT_EQ(GetDeviceCaps(0, NUMCOLORS), 0);
    DeleteDC(mem);
  }
}

}  // namespace
