// Putting pictures on the screen and reading the screen back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <tuple>

#include "picture/builtin_picture.h"
#include "picture/picture_show.h"
#include "picture/snapshot.h"

namespace w16 {
namespace {

RgbImage Gradient(int width, int height) {
  RgbImage image{width, height, std::vector<uint8_t>(size_t(width) * height * 3)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = image.pixel(x, y);
      p[0] = uint8_t(x * 255 / (width - 1));
      p[1] = uint8_t(y * 255 / (height - 1));
      p[2] = uint8_t(255 - (x + y) * 255 / (width + height - 2));
    }
  }
  return image;
}

// Mean difference per channel after averaging blocks of block x block pixels,
// which is what an eye sees of a dithered picture.
double BlockError(const RgbImage& a, const RgbImage& b, int block) {
  double total = 0;
  int blocks = 0;
  for (int by = 0; by + block <= a.height; by += block) {
    for (int bx = 0; bx + block <= a.width; bx += block, ++blocks) {
      for (int ch = 0; ch < 3; ++ch) {
        int sa = 0, sb = 0;
        for (int y = by; y < by + block; ++y) {
          for (int x = bx; x < bx + block; ++x) sa += a.pixel(x, y)[ch], sb += b.pixel(x, y)[ch];
        }
        total += std::abs(sa - sb) / double(block * block);
      }
    }
  }
  return total / (blocks * 3);
}

double PixelError(const RgbImage& a, const RgbImage& b) { return BlockError(a, b, 1); }

TEST(PictureShowTest, DepthEightKeepsStaticColoursAndDithersClosely) {
  for (const RgbImage& picture : {Gradient(256, 160), BuiltInDesktopPicture(320, 240)}) {
    Screen screen;
    ASSERT_TRUE(screen.Reset(picture.width, picture.height, 8));
    auto before = screen.systemPalette();
    uint64_t version = screen.paletteVersion();
    screen.ClearDirty();

    ShowPictureOnScreen(picture, screen);

    for (int i = 0; i < 20; ++i) {
      const PALETTEENTRY& now = screen.systemPalette()[size_t(StaticColourSlot(i))];
      const PALETTEENTRY& was = before[size_t(StaticColourSlot(i))];
      EXPECT_EQ(std::make_tuple(now.peRed, now.peGreen, now.peBlue, now.peFlags),
                std::make_tuple(was.peRed, was.peGreen, was.peBlue, was.peFlags))
          << "static slot " << StaticColourSlot(i);
    }
    for (int slot = 10; slot < 246; ++slot)
      EXPECT_EQ(screen.systemPalette()[size_t(slot)].peFlags, 0);
    EXPECT_GT(screen.paletteVersion(), version);
    EXPECT_EQ(screen.dirty().right, picture.width);
    EXPECT_EQ(screen.dirty().bottom, picture.height);

    RgbImage shown = CaptureScreen(screen);
    EXPECT_LT(BlockError(picture, shown, 4), 2.5);
    EXPECT_LT(PixelError(picture, shown), 8.0);
  }
}

TEST(PictureShowTest, DepthEightShowsAFewColoursExactly) {
  RgbImage picture{40, 30, std::vector<uint8_t>(40 * 30 * 3)};
  for (size_t i = 0; i < picture.rgb.size(); ++i)
    picture.rgb[i] = uint8_t((i / 3 % 100) * 37 + i % 3 * 90);
  Screen screen;
  ASSERT_TRUE(screen.Reset(40, 30, 8));
  ShowPictureOnScreen(picture, screen);
  EXPECT_EQ(CaptureScreen(screen).rgb, picture.rgb);
}

TEST(PictureShowTest, NearColoursOnALargeScreenAreShownExactly) {
  // 236 greys one level apart on a screen large enough to be dithered in
  // bands: each pixel keeps its own colour.
  RgbImage picture{1024, 1024, std::vector<uint8_t>(1024 * 1024 * 3)};
  for (size_t i = 0; i < picture.rgb.size(); ++i) picture.rgb[i] = uint8_t(10 + i / 3 % 236);
  Screen screen;
  ASSERT_TRUE(screen.Reset(1024, 1024, 8));
  ShowPictureOnScreen(picture, screen);
  EXPECT_EQ(CaptureScreen(screen).rgb, picture.rgb);
}

TEST(PictureShowTest, APreparedPictureShowsAsTheDirectWayDoes) {
  struct Case {
    RgbImage picture;
    int width, height;
  };
  const Case cases[] = {
      {Gradient(256, 160), 256, 160},
      {BuiltInDesktopPicture(640, 512), 640, 512},
      {Gradient(100, 10), 50, 20},  // clipped to the screen
  };
  for (const Case& c : cases) {
    Screen direct, prepared;
    ASSERT_TRUE(direct.Reset(c.width, c.height, 8));
    ASSERT_TRUE(prepared.Reset(c.width, c.height, 8));
    ShowPictureOnScreen(c.picture, direct);
    prepared.ClearDirty();
    ASSERT_TRUE(ShowPaletted(PreparePaletted(c.picture, c.width, c.height), prepared));
    EXPECT_EQ(CaptureScreen(prepared).rgb, CaptureScreen(direct).rgb);
    for (size_t slot = 0; slot < 256; ++slot) {
      const PALETTEENTRY &a = prepared.systemPalette()[slot], &b = direct.systemPalette()[slot];
      ASSERT_EQ(std::tie(a.peRed, a.peGreen, a.peBlue, a.peFlags),
                std::tie(b.peRed, b.peGreen, b.peBlue, b.peFlags))
          << "slot " << slot;
    }
    EXPECT_EQ(prepared.dirty().right, std::min(c.width, c.picture.width));
    EXPECT_EQ(prepared.dirty().bottom, std::min(c.height, c.picture.height));
  }
}

TEST(PictureShowTest, APreparedPictureRefusesAnotherScreen) {
  PalettedPicture prepared = PreparePaletted(Gradient(64, 48), 64, 48);
  Screen screen;
  for (auto [width, height, depth] : {std::tuple{64, 49, 8}, {63, 48, 8}, {64, 48, 24}}) {
    ASSERT_TRUE(screen.Reset(width, height, depth));
    screen.ClearDirty();
    EXPECT_FALSE(ShowPaletted(prepared, screen)) << width << "x" << height << "x" << depth;
    EXPECT_TRUE(screen.dirty().empty());
  }
  ASSERT_TRUE(screen.Reset(64, 48, 8));
  screen.systemPalette()[0] = PALETTEENTRY{1, 2, 3, 0};  // not the default black
  EXPECT_FALSE(ShowPaletted(prepared, screen));
  EXPECT_FALSE(ShowPaletted(PreparePaletted(RgbImage{}, 64, 48), screen));
}

TEST(PictureShowTest, DepthTwentyFourIsExact) {
  RgbImage picture = Gradient(64, 48);
  Screen screen;
  ASSERT_TRUE(screen.Reset(64, 48, 24));
  ShowPictureOnScreen(picture, screen);
  EXPECT_EQ(screen.surface().Get(63, 0), 0xFF0000u | picture.pixel(63, 0)[2]);
  EXPECT_EQ(CaptureScreen(screen).rgb, picture.rgb);
}

TEST(PictureShowTest, PictureOfAnotherSizeIsClippedToTheScreen) {
  RgbImage picture = Gradient(100, 10);
  Screen screen;
  ASSERT_TRUE(screen.Reset(50, 20, 24));
  screen.ClearDirty();
  ShowPictureOnScreen(picture, screen);
  RgbImage shown = CaptureScreen(screen);
  for (int x : {0, 49}) {
    EXPECT_EQ(std::vector<uint8_t>(shown.pixel(x, 9), shown.pixel(x, 9) + 3),
              std::vector<uint8_t>(picture.pixel(x, 9), picture.pixel(x, 9) + 3));
  }
  EXPECT_EQ(screen.surface().Get(10, 15), 0u);  // below the picture: untouched
  EXPECT_EQ(screen.dirty().bottom, 10);
}

TEST(PictureShowTest, CaptureColoursDepthEightThroughTheSystemPalette) {
  Screen screen;
  ASSERT_TRUE(screen.Reset(3, 1, 8));
  screen.systemPalette()[77] = PALETTEENTRY{1, 2, 3, 0};
  screen.surface().Set(0, 0, 77);
  screen.surface().Set(1, 0, 255);  // static white
  EXPECT_EQ(CaptureScreen(screen).rgb, (std::vector<uint8_t>{1, 2, 3, 255, 255, 255, 0, 0, 0}));

  ASSERT_TRUE(screen.Reset(2, 1, 24));
  screen.surface().Set(0, 0, 0xAB102030);  // the top byte is not colour
  EXPECT_EQ(CaptureScreen(screen).rgb, (std::vector<uint8_t>{0x10, 0x20, 0x30, 0, 0, 0}));
  EXPECT_TRUE(CaptureScreen(Screen{}).empty());
}

}  // namespace
}  // namespace w16
