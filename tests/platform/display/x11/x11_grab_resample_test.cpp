// Resampling the desktop band by band gives what resampling it whole gives.
#include <gtest/gtest.h>

#include <random>

#include "display/x11/x11_grab_resample.h"

namespace w16::x11 {
namespace {

struct Case {
  int w, h, dstW, dstH;
  PixelFormat format;
};

TEST(BandResamplerTest, AnyCutIntoBandsMatchesTheWholeResample) {
  // Red, green and blue masks of a 16-bit pixel with 5, 6 and 5 bits.
  const PixelFormat rgb565{0xF800, 0x07E0, 0x001F, 0};
  const Case cases[] = {
      {64, 48, 64, 48, {}},                            // copied
      {64, 48, 32, 24, {}},                            // halved
      {64, 48, 32, 24, rgb565}, {63, 47, 20, 13, {}},  // shrunk by odd amounts
      {10, 7, 23, 19, {}},                             // enlarged
      {64, 48, 64, 24, {}},                            // halved one way only
      {64, 48, 31, 48, rgb565},
  };
  // A fixed seed gives the same pixels on each run, so a failure can be repeated.
  std::mt19937 random(3);
  for (const Case& c : cases) {
    std::vector<uint32_t> pixels(size_t(c.w) * c.h);
    for (uint32_t& p : pixels) p = random();
    std::vector<uint8_t> whole;
    ResampleToRgb(pixels.data(), c.w, c.w, c.h, c.format, c.dstW, c.dstH, &whole);
    // Single rows, bands of 5 and all rows at once. Five does not divide the heights here, so the
    // last band is short: 24 rows end with a band of 4.
    for (int band : {1, 5, c.dstH}) {
      std::vector<uint8_t> rgb(whole.size(), 0);
      BandResampler resampler(c.w, c.h, c.format, c.dstW, c.dstH, rgb.data());
      for (int y0 = 0; y0 < c.dstH; y0 += band) {
        int y1 = std::min(y0 + band, c.dstH);
        int top = resampler.SourceTop(y0);
        // The source rows a band needs must end within the image, whose height is c.h.
        ASSERT_LE(resampler.SourceBottom(y1 - 1), c.h);
        // The pointer is to source row top, not row 0, as if only this band's rows had been read;
        // top tells the resampler where they belong.
        resampler.Rows(pixels.data() + size_t(top) * c.w, c.w, top, y0, y1);
      }
      ASSERT_EQ(rgb, whole) << c.w << "x" << c.h << " to " << c.dstW << "x" << c.dstH
                            << " in bands of " << band;
    }
  }
}

}  // namespace
}  // namespace w16::x11
