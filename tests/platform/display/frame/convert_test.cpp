/*
 * Converts small surfaces and arrays whose pixels are known and compares every output value. The
 * surface tests fill the output with a marker beforehand, so a skipped pixel shows as well as a
 * wrong colour, and in the indexed test so does a write outside the rectangle. The palette and
 * resampling tests use literal results, or ones computed with PixelFormat::Unpack.
 */
#include "display/frame/convert.h"

#include <gtest/gtest.h>

namespace w16::x11 {
namespace {

constexpr uint32_t kUntouched = 0xDEADBEEF;

// A 3 x 2 surface with distinct pixels: index i at x + 3y, or colour
// 0x010203 * (i + 1) in depth 24.
Surface SmallSurface(int depth) {
  Surface s;
  s.Allocate(3, 2, depth);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      int i = x + 3 * y;
      // The three channels differ in every pixel, so a swapped channel shows; i + 1 keeps pixel 0
      // from being black. Pixel 5 is 0x060C12.
      s.Set(x, y, depth == 8 ? static_cast<uint32_t>(i) : 0x010203u * (i + 1));
    }
  }
  return s;
}

TEST(X11Convert, IndexedPixelsBecomeSquaresOfTheScale) {
  Surface s = SmallSurface(8);
  uint32_t lut[256];
  for (int i = 0; i < 256; ++i) lut[i] = 0x100u + i;
  for (int scale : {1, 2, 3}) {
    SCOPED_TRACE(scale);
    int w = 3 * scale, h = 2 * scale;
    std::vector<uint32_t> out(static_cast<size_t>(w) * h, kUntouched);
    // Only x 1..2 of row 1 (pixels 4 and 5).
    ConvertIndexed(s, DirtyRect{1, 1, 3, 2}, lut, out.data(), w, scale);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // Dividing maps an output pixel back to its source: at scale 3, columns 3 to 8 of rows 3
        // to 5 come from pixels 4 and 5, and the rest must keep the marker.
        int sx = x / scale, sy = y / scale;
        bool inside = sy == 1 && sx >= 1;
        uint32_t want = inside ? lut[sx + 3 * sy] : kUntouched;
        ASSERT_EQ(out[static_cast<size_t>(y) * w + x], want) << "at " << x << "," << y;
      }
    }
  }
}

TEST(X11Convert, DirectPixelsFollowTheVisualsLayout) {
  Surface s = SmallSurface(24);
  PixelFormat bgr;  // blue high, red low, with alpha filled
  bgr.redMask = 0x0000FF;
  bgr.greenMask = 0x00FF00;
  bgr.blueMask = 0xFF0000;
  bgr.fillBits = 0xFF000000;
  PixelFormat plain;
  const struct {
    const char* name;
    PixelFormat format;
    uint32_t (*expect)(uint32_t rgb);
  } cases[] = {
      {"rgb", plain, [](uint32_t c) { return c; }},
      {"bgr with alpha", bgr,
       [](uint32_t c) {
         // Pixel 0, 0x010203, must come out as 0xFF030201.
         return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> out(6 * 4, kUntouched);
    ConvertDirect(s, DirtyRect{0, 0, 3, 2}, c.format, out.data(), 6, 2);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 6; ++x) {
        ASSERT_EQ(out[y * 6 + x], c.expect(s.Get(x / 2, y / 2))) << "at " << x << "," << y;
      }
    }
  }
}

TEST(X11Convert, PaletteEntriesPackIntoTheVisualsChannels) {
  std::array<PALETTEENTRY, 256> palette{};
  palette[1] = {255, 128, 0, 0};
  palette[2] = {255, 255, 255, 0};
  PixelFormat rgb565;
  rgb565.redMask = 0xF800;
  rgb565.greenMask = 0x07E0;
  rgb565.blueMask = 0x001F;
  IndexLut lut = BuildIndexLut(palette, rgb565);
  EXPECT_EQ(lut[0], 0u);
  EXPECT_EQ(lut[1], 0xF800u | (32u << 5));  // 128 of 255 rounds to 32 of 63
  EXPECT_EQ(lut[2], 0xFFFFu);
  // Full 5 and 6 bit channels must widen to 255; a bare shift would leave 0xF8 or 0xFC.
  EXPECT_EQ(rgb565.Unpack(0xFFFF), 0xFFFFFFu);
  EXPECT_EQ(PixelFormat{}.Unpack(0xFF123456), 0x123456u);
}

TEST(X11Convert, ResamplingAveragesWhenShrinkingAndRepeatsWhenGrowing) {
  PixelFormat format;
  // 4 x 2: left half red and black, right half a flat grey.
  const uint32_t pixels[] = {0xFF0000, 0x000000, 0x404040, 0x404040,
                             0x000000, 0xFF0000, 0x404040, 0x404040};
  std::vector<uint8_t> rgb;
  ResampleToRgb(pixels, 4, 4, 2, format, 2, 1, &rgb);
  // Each output pixel averages a 2 x 2 block. Two reds of four give 510 / 4 = 127.5, rounded up to
  // 128.
  EXPECT_EQ(rgb, (std::vector<uint8_t>{128, 0, 0, 0x40, 0x40, 0x40}));

  // The stride stays 4 though only 2 columns are read. The vector still holds the last result,
  // which must be replaced, not appended to.
  ResampleToRgb(pixels, 4, 2, 1, format, 4, 2, &rgb);  // the top-left 2 x 1, doubled
  EXPECT_EQ(rgb, (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0,  //
                                       255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(X11Convert, ResamplingAtTheSameSizeUnpacksEachPixel) {
  PixelFormat rgb565{0xF800, 0x07E0, 0x001F, 0};
  const uint32_t pixels[] = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x8410, 0};
  std::vector<uint8_t> rgb;
  ResampleToRgb(pixels, 3, 3, 2, rgb565, 3, 2, &rgb);
  std::vector<uint8_t> want;
  // The expected bytes come from Unpack, so this checks that both agree, including on the mid-grey
  // 0x8410, not the channel values themselves.
  for (uint32_t p : pixels) {
    uint32_t c = rgb565.Unpack(p);
    want.insert(want.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
  }
  EXPECT_EQ(rgb, want);
  const uint32_t wide[] = {0xFF123456, 0x00ABCDEF};  // the alpha byte is dropped
  ResampleToRgb(wide, 2, 2, 1, PixelFormat{}, 2, 1, &rgb);
  EXPECT_EQ(rgb, (std::vector<uint8_t>{0x12, 0x34, 0x56, 0xAB, 0xCD, 0xEF}));
}

}  // namespace
}  // namespace w16::x11
