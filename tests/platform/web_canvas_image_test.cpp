// The canvas image follows the screen: RGBA bytes in memory order, only the
// changed part converted, and all of it again when a palette slot moved.
#include "display/web/web_canvas_image.h"

#include <gtest/gtest.h>

namespace w16::web {
namespace {

std::array<uint8_t, 4> At(const CanvasImage& image, int x, int y) {
  const uint8_t* p = image.rgba() + (size_t(y) * image.width() + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

TEST(WebCanvasImage, TrueColourPixelsBecomeRgbaBytes) {
  Screen screen;
  ASSERT_TRUE(screen.Reset(4, 3, 24));
  CanvasImage image;
  EXPECT_EQ(image.Update(screen), (DirtyRect{0, 0, 4, 3})) << "the first frame is all of it";
  screen.surface().Set(1, 2, 0x123456);
  screen.MarkDirty(1, 2, 2, 3);
  EXPECT_EQ(image.Update(screen), (DirtyRect{1, 2, 2, 3}));
  EXPECT_EQ(At(image, 1, 2), (std::array<uint8_t, 4>{0x12, 0x34, 0x56, 0xFF}));
  EXPECT_EQ(At(image, 0, 0), (std::array<uint8_t, 4>{0, 0, 0, 0xFF}));
  EXPECT_TRUE(image.Update(screen).empty()) << "nothing changed, nothing to show";
}

TEST(WebCanvasImage, PaletteChangesRecolourEverything) {
  Screen screen;
  ASSERT_TRUE(screen.Reset(3, 2, 8));
  screen.surface().Set(2, 1, 100);
  CanvasImage image;
  image.Update(screen);
  EXPECT_EQ(At(image, 2, 1), (std::array<uint8_t, 4>{0, 0, 0, 0xFF}));

  screen.systemPalette()[100] = PALETTEENTRY{10, 20, 30, 0};
  screen.PaletteChanged();
  EXPECT_EQ(image.Update(screen), (DirtyRect{0, 0, 3, 2})) << "a slot moved: any pixel may show it";
  EXPECT_EQ(At(image, 2, 1), (std::array<uint8_t, 4>{10, 20, 30, 0xFF}));

  screen.PaletteChanged();  // a new version with the same colours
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
