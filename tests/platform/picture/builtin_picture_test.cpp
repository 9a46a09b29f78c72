// The built-in desktop picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "picture/builtin_picture.h"

namespace w16 {
namespace {

// The tests generate the picture at several sizes and measure its pixels, with no stored reference
// image. They check dimensions and buffer length, repeatability, local contrast and the spread of
// colours. Difference sums the absolute channel differences of two pixels, 0 to 765, and the
// contrast test counts how often that passes a threshold.
int Difference(const RgbImage& image, int x0, int y0, int x1, int y1) {
  const uint8_t* a = image.pixel(x0, y0);
  const uint8_t* b = image.pixel(x1, y1);
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

TEST(BuiltInPictureTest, AnySizeFromOnePixelToEightK) {
  for (auto [w, h] : {std::pair{1, 1}, {1, 700}, {700, 1}, {3, 2}, {640, 480}, {7680, 4320}}) {
    RgbImage picture = BuiltInDesktopPicture(w, h);
    EXPECT_EQ(picture.width, w);
    EXPECT_EQ(picture.height, h);
    EXPECT_EQ(picture.rgb.size(), size_t(w) * h * 3);
  }
  EXPECT_TRUE(BuiltInDesktopPicture(0, 480).empty());
  EXPECT_TRUE(BuiltInDesktopPicture(640, -1).empty());
}

TEST(BuiltInPictureTest, SameSizeGivesTheSamePixels) {
  EXPECT_EQ(BuiltInDesktopPicture(800, 600).rgb, BuiltInDesktopPicture(800, 600).rgb);
  EXPECT_NE(BuiltInDesktopPicture(800, 600).rgb, BuiltInDesktopPicture(800, 601).rgb);
}

// Cut the picture into 16 x 12 blocks. In every block, moving the pixels
// down (a melt) or sideways (a smudge) by a few pixels must change a good
// share of them clearly, or an effect there would go unseen.
TEST(BuiltInPictureTest, EveryPartHasDetailThatShowsMovement) {
  for (auto [w, h] : {std::pair{320, 200}, {640, 480}, {1280, 1024}, {1920, 1080}}) {
    SCOPED_TRACE(::testing::Message() << w << "x" << h);
    RgbImage picture = BuiltInDesktopPicture(w, h);
    // At 320 x 200 a block is 20 x 16 pixels and the shift is 2; at 1920 x 1080 the shift grows to
    // 6. Rows left over by the division are not examined.
    int bw = w / 16, bh = h / 12, shift = std::max(2, h / 160);
    for (int by = 0; by < 12; ++by) {
      for (int bx = 0; bx < 16; ++bx) {
        int down = 0, across = 0, total = 0;
        // Starting at shift in the top row of blocks keeps y - shift from going negative; the x
        // loop does the same at the left edge.
        for (int y = std::max(by * bh, shift); y < (by + 1) * bh; ++y) {
          for (int x = std::max(bx * bw, shift); x < (bx + 1) * bw; ++x, ++total) {
            down += Difference(picture, x, y, x, y - shift) > 48;
            across += Difference(picture, x, y, x - shift, y) > 48;
          }
        }
        // Multiplying by 20 asks for at least 5 percent without rounding: a full block of 320
        // pixels needs 16.
        EXPECT_GE(down * 20, total) << "block " << bx << "," << by << " has little to melt";
        EXPECT_GE(across * 20, total) << "block " << bx << "," << by << " has little to smudge";
      }
    }
  }
}

TEST(BuiltInPictureTest, IsColourfulWithDarksAndLights) {
  RgbImage picture = BuiltInDesktopPicture(640, 480);
  std::set<uint32_t> colours;
  int darkest = 255 * 3, lightest = 0;
  for (size_t i = 0; i < picture.rgb.size(); i += 3) {
    colours.insert(uint32_t(picture.rgb[i]) << 16 | picture.rgb[i + 1] << 8 | picture.rgb[i + 2]);
    int sum = picture.rgb[i] + picture.rgb[i + 1] + picture.rgb[i + 2];
    darkest = std::min(darkest, sum);
    lightest = std::max(lightest, sum);
  }
  EXPECT_GT(colours.size(), 200u);
  // These are sums of three channels: below 60 means under 20 a channel on average, above 700
  // means over 233.
  EXPECT_LT(darkest, 60);
  EXPECT_GT(lightest, 700);
}

}  // namespace
}  // namespace w16
