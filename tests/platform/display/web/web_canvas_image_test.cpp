// The canvas image follows the screen: RGBA bytes in memory order, only the
// changed part converted (what the frames noted since the last image), and
// after a palette change only where the moved slots may show.
#include "display/web/web_canvas_image.h"

#include <gtest/gtest.h>

namespace w16::web {
namespace {

std::array<uint8_t, 4> At(const CanvasImage& image, int x, int y) {
  const uint8_t* p = image.rgba() + (size_t(y) * image.width() + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

// What a backend does with a frame: note it, then clear the screen's record.
void Frame(CanvasImage& image, Screen& screen) {
  image.Note(screen);
  screen.ClearDirty();
}

TEST(WebCanvasImage, TrueColourPixelsBecomeRgbaBytes) {
  Screen screen;
  ASSERT_TRUE(screen.Reset(4, 3, 24));
  CanvasImage image;
  Frame(image, screen);
  EXPECT_EQ(image.Update(screen), (DirtyRect{0, 0, 4, 3})) << "the first frame is all of it";
  screen.surface().Set(1, 2, 0x123456);
  screen.MarkDirty(1, 2, 2, 3);
  Frame(image, screen);
  EXPECT_EQ(image.Update(screen), (DirtyRect{1, 2, 2, 3}));
  EXPECT_EQ(At(image, 1, 2), (std::array<uint8_t, 4>{0x12, 0x34, 0x56, 0xFF}));
  EXPECT_EQ(At(image, 0, 0), (std::array<uint8_t, 4>{0, 0, 0, 0xFF}));
  EXPECT_TRUE(image.Update(screen).empty()) << "nothing changed, nothing to show";
}

TEST(WebCanvasImage, FramesBetweenImagesAreShownTogetherAsTheScreenIsNow) {
  Screen screen;
  ASSERT_TRUE(screen.Reset(8, 6, 24));
  CanvasImage image;
  Frame(image, screen);
  image.Update(screen);
  // Three frames, each with its record cleared, before the page has a turn.
  screen.surface().Set(1, 1, 0x111111);
  screen.MarkDirty(1, 1, 2, 2);
  Frame(image, screen);
  screen.surface().Set(6, 4, 0x222222);
  screen.MarkDirty(6, 4, 7, 5);
  Frame(image, screen);
  screen.surface().Set(1, 1, 0x333333);
  screen.MarkDirty(1, 1, 2, 2);
  Frame(image, screen);
  EXPECT_EQ(image.Update(screen), (DirtyRect{1, 1, 7, 5})) << "the union of the three";
  EXPECT_EQ(At(image, 1, 1), (std::array<uint8_t, 4>{0x33, 0x33, 0x33, 0xFF})) << "the last frame";
  EXPECT_EQ(At(image, 6, 4), (std::array<uint8_t, 4>{0x22, 0x22, 0x22, 0xFF}));
  EXPECT_TRUE(image.Update(screen).empty());
}

// A screen of 3 x 2 regions of 64 x 64 pixels; one pixel of slot 100 is drawn
// in the region at the bottom right.
struct PaletteCase {
  const char* what;
  int slot;
  DirtyRect recoloured;
};

TEST(WebCanvasImage, PaletteChangesRecolourWhereTheSlotMayBe) {
  const PaletteCase cases[] = {
      {"a free slot on the screen: its region", 100, DirtyRect{128, 64, 150, 100}},
      {"a free slot nowhere on the screen: nothing", 101, DirtyRect{}},
      {"a static colour: all of it", 7, DirtyRect{0, 0, 150, 100}},
  };
  for (const PaletteCase& c : cases) {
    Screen screen;
    ASSERT_TRUE(screen.Reset(150, 100, 8));
    screen.surface().Set(140, 90, 100);
    screen.MarkPixel(140, 90, 100);
    CanvasImage image;
    image.Update(screen);

    screen.systemPalette()[c.slot] = PALETTEENTRY{10, 20, 30, 0};
    screen.PaletteChanged();
    EXPECT_EQ(image.Update(screen), c.recoloured) << c.what;
    std::array<uint8_t, 4> expected = c.slot == 100 ? std::array<uint8_t, 4>{10, 20, 30, 0xFF}
                                                    : std::array<uint8_t, 4>{0, 0, 0, 0xFF};
    EXPECT_EQ(At(image, 140, 90), expected) << c.what;
  }
}

TEST(WebCanvasImage, APaletteVersionWithTheSameColoursChangesNothing) {
  Screen screen;
  ASSERT_TRUE(screen.Reset(3, 2, 8));
  CanvasImage image;
  image.Update(screen);
  screen.PaletteChanged();
  EXPECT_TRUE(image.Update(screen).empty());
}

TEST(WebCanvasImage, ANewScreenSizeStartsAfresh) {
  Screen screen;
  ASSERT_TRUE(screen.Reset(2, 2, 8));
  CanvasImage image;
  image.Update(screen);
  ASSERT_TRUE(screen.Reset(5, 4, 24));
  EXPECT_EQ(image.Update(screen), (DirtyRect{0, 0, 5, 4}));
  EXPECT_EQ(image.width(), 5);
  EXPECT_EQ(image.height(), 4);
}

}  // namespace
}  // namespace w16::web
