// Fitting pictures to the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "picture/picture_scale.h"

namespace w16 {
namespace {

// Red follows x and green follows y, so a pixel's colour says where in the
// source it came from.
RgbImage Ramp(int width, int height) {
  RgbImage image{width, height, std::vector<uint8_t>(size_t(width) * height * 3)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = image.pixel(x, y);
      p[0] = uint8_t(x * 255 / (width - 1));
      p[1] = uint8_t(y * 255 / (height - 1));
      p[2] = 100;
    }
  }
  return image;
}

TEST(PictureScaleTest, SameSizeIsAnExactCopy) {
  RgbImage in = Ramp(64, 48);
  RgbImage out = ScaleToCover(in, 64, 48);
  EXPECT_EQ(out.width, 64);
  EXPECT_EQ(out.height, 48);
  EXPECT_EQ(out.rgb, in.rgb);
}

TEST(PictureScaleTest, CoversTheTargetKeepingAspectAndCroppingEvenly) {
  struct Case {
    int inW, inH, outW, outH;
  };
  for (Case c : {Case{200, 100, 100, 100}, Case{100, 100, 50, 200}, Case{160, 120, 320, 180},
                 Case{256, 256, 640, 480}, Case{640, 480, 123, 77}}) {
    SCOPED_TRACE(::testing::Message()
                 << c.inW << "x" << c.inH << " -> " << c.outW << "x" << c.outH);
    RgbImage out = ScaleToCover(Ramp(c.inW, c.inH), c.outW, c.outH);
    ASSERT_EQ(out.width, c.outW);
    ASSERT_EQ(out.height, c.outH);
    ASSERT_EQ(out.rgb.size(), size_t(c.outW) * c.outH * 3);
    double scale = std::max(double(c.outW) / c.inW, double(c.outH) / c.inH);
    double cropX = (c.inW - c.outW / scale) / 2, cropY = (c.inH - c.outH / scale) / 2;
    // Away from the edges, where filters clamp, each pixel shows the source
    // point its centre maps to.
    for (int ty = 2; ty < c.outH - 2; ty += 3) {
      for (int tx = 2; tx < c.outW - 2; tx += 3) {
        double sx = cropX + (tx + 0.5) / scale - 0.5, sy = cropY + (ty + 0.5) / scale - 0.5;
        const uint8_t* p = out.pixel(tx, ty);
        ASSERT_NEAR(p[0], sx * 255 / (c.inW - 1), 6) << "at " << tx << "," << ty;
        ASSERT_NEAR(p[1], sy * 255 / (c.inH - 1), 6) << "at " << tx << "," << ty;
      }
    }
  }
}

TEST(PictureScaleTest, EmptySourceGivesBlackAndBadSizeGivesNothing) {
  RgbImage black = ScaleToCover(RgbImage{}, 4, 3);
  EXPECT_EQ(black.rgb, std::vector<uint8_t>(4 * 3 * 3, 0));
  EXPECT_TRUE(ScaleToCover(Ramp(8, 8), 0, 5).empty());
}

TEST(PictureScaleTest, AStripFarLongerThanTheScreenShowsItsMiddle) {
  // 16777216 pixels long, black but for a few grey ones in the middle: the
  // screen is filled from about one pixel, the middle one.
  for (bool wide : {true, false}) {
    SCOPED_TRACE(wide ? "wide" : "tall");
    constexpr int kLong = 1 << 24;
    RgbImage strip{wide ? kLong : 1, wide ? 1 : kLong, std::vector<uint8_t>(size_t(kLong) * 3)};
    std::fill_n(strip.rgb.begin() + (kLong / 2 - 8) * 3, 16 * 3, 150);
    RgbImage out = ScaleToCover(strip, 64, 48);
    ASSERT_EQ(out.width, 64);
    ASSERT_EQ(out.height, 48);
    ASSERT_EQ(out.rgb.size(), 64u * 48 * 3);
    EXPECT_EQ(*std::min_element(out.rgb.begin(), out.rgb.end()), 150);
    EXPECT_EQ(*std::max_element(out.rgb.begin(), out.rgb.end()), 150);
  }
}

}  // namespace
}  // namespace w16
