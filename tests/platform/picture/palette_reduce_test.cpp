// Choosing colours for a picture, finding a colour's entry, and dithering.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "picture/palette_nearest.h"
#include "picture/palette_reduce.h"

namespace w16 {
namespace {

int Distance2(const PaletteColour& a, int r, int g, int b) {
  return (a.r - r) * (a.r - r) + (a.g - g) * (a.g - g) + (a.b - b) * (a.b - b);
}

std::vector<PaletteColour> GreyRamp() {  // 256 greys, four to a cell
  std::vector<PaletteColour> palette;
  for (int v = 0; v < 256; ++v)
    palette.push_back(PaletteColour{uint8_t(v), uint8_t(v), uint8_t(v)});
  return palette;
}

std::vector<PaletteColour> RandomPalette(int count, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<PaletteColour> palette;
  for (int i = 0; i < count; ++i)
    palette.push_back(PaletteColour{uint8_t(random()), uint8_t(random()), uint8_t(random())});
  return palette;
}

// Smooth colour waves over the whole cube, with a little grain.
std::vector<uint8_t> Waves(int width, int height) {
  std::vector<uint8_t> rgb(size_t(width) * height * 3);
  std::mt19937 random(5);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
      p[0] =
          uint8_t(std::clamp(128 + 120 * std::sin(x / 37.0) + int(random() % 7) - 3, 0.0, 255.0));
      p[1] = uint8_t(std::clamp(128 + 120 * std::sin(y / 23.0 + x / 90.0) + int(random() % 7) - 3,
                                0.0, 255.0));
      p[2] = uint8_t(
          std::clamp(128 + 120 * std::cos((x + y) / 51.0) + int(random() % 7) - 3, 0.0, 255.0));
    }
  }
  return rgb;
}

// Mean difference per channel between the picture and its indices shown
// through the palette, after averaging blocks of 4 x 4 pixels.
double BlockError(const std::vector<uint8_t>& rgb, const std::vector<uint8_t>& indices,
                  const std::vector<PaletteColour>& palette, int width, int y0, int y1) {
  double total = 0;
  int blocks = 0;
  for (int by = y0; by + 4 <= y1; by += 4) {
    for (int bx = 0; bx + 4 <= width; bx += 4, ++blocks) {
      int want[3] = {0, 0, 0}, got[3] = {0, 0, 0};
      for (int y = by; y < by + 4; ++y) {
        for (int x = bx; x < bx + 4; ++x) {
          size_t i = size_t(y) * width + x;
          const PaletteColour& c = palette[indices[i]];
          want[0] += rgb[i * 3], want[1] += rgb[i * 3 + 1], want[2] += rgb[i * 3 + 2];
          got[0] += c.r, got[1] += c.g, got[2] += c.b;
        }
      }
      for (int a = 0; a < 3; ++a) total += std::abs(want[a] - got[a]) / 16.0;
    }
  }
  return total / (blocks * 3);
}

TEST(NearestColourTest, EveryPaletteColourFindsItsOwnLowestEntry) {
  std::vector<PaletteColour> duplicated = RandomPalette(200, 1);
  duplicated.insert(duplicated.end(), duplicated.begin(), duplicated.begin() + 50);
  std::vector<PaletteColour> crowded = RandomPalette(100, 2);
  for (int i = 0; i < 100; ++i) {  // neighbours one level apart, several to a cell
    PaletteColour c = crowded[size_t(i)];
    crowded.push_back(PaletteColour{uint8_t(c.r ^ 1), c.g, c.b});
  }
  for (const auto& palette :
       {GreyRamp(), duplicated, crowded, std::vector<PaletteColour>{{7, 8, 9}}}) {
    NearestColour nearest(palette);
    for (size_t i = 0; i < palette.size(); ++i) {
      size_t first =
          size_t(std::find(palette.begin(), palette.end(), palette[i]) - palette.begin());
      ASSERT_EQ(nearest.Find(palette[i].r, palette[i].g, palette[i].b), first) << "entry " << i;
    }
  }
}

TEST(NearestColourTest, AnswersAreWithinACellOfTheNearestAndAgreeAcrossFills) {
  // A cell is 4 levels a side: what is found may be farther than the nearest
  // entry by the cell's diagonal (sqrt 27) at most.
  for (const auto& palette : {RandomPalette(236, 3), GreyRamp(), RandomPalette(5, 4)}) {
    NearestColour lazy(palette), filled(palette);
    filled.FillBlocks(0, NearestColour::kBlocks);
    std::mt19937 random(9);
    for (int k = 0; k < 100000; ++k) {
      int r = int(random() % 256), g = int(random() % 256), b = int(random() % 256);
      int best = INT32_MAX;
      for (const PaletteColour& e : palette) best = std::min(best, Distance2(e, r, g, b));
      uint8_t found = lazy.Find(r, g, b);
      ASSERT_LE(std::sqrt(Distance2(palette[found], r, g, b)),
                std::sqrt(best) + std::sqrt(27.0) + 1e-9)
          << r << "," << g << "," << b;
      ASSERT_EQ(filled.Find(r, g, b), found);
    }
  }
}

TEST(ReducePaletteTest, FewColoursComeBackInOrderOfFirstAppearance) {
  // 1024 x 1024 pixels are read in four parts: colours first seen late in
  // the picture, and in more than one part, keep the picture's order.
  const size_t count = 1024 * 1024;
  std::vector<uint8_t> rgb(count * 3, 0);
  auto put = [&](size_t at, uint8_t r, uint8_t g, uint8_t b) {
    rgb[at * 3] = r, rgb[at * 3 + 1] = g, rgb[at * 3 + 2] = b;
  };
  put(count - 1, 240, 0, 0);      // only at the very end
  put(count / 2 + 5, 0, 160, 0);  // in the third part and the fourth
  put(count - 7, 0, 160, 0);
  put(count / 4 + 1, 0, 0, 80);  // in the second part and the fourth
  put(count - 9, 0, 0, 80);
  EXPECT_EQ(ReducePalette(rgb.data(), count, 236),
            (std::vector<PaletteColour>{{0, 0, 0}, {0, 0, 80}, {0, 160, 0}, {240, 0, 0}}));
  EXPECT_EQ(ReducePalette(rgb.data(), count, 3).size(), 3u);  // one too many: a median cut
  EXPECT_TRUE(ReducePalette(rgb.data(), 0, 236).empty());
  EXPECT_TRUE(ReducePalette(rgb.data(), count, 0).empty());
}

TEST(ReducePaletteTest, ManyColoursAreCoveredWhereThePixelsAre) {
  // 200 tight clusters of colours: a good choice puts a colour in each, so
  // that a pixel is about as far from its nearest colour as from its
  // cluster's middle (2.9 on average). A plain median cut gets 6.6 here.
  std::mt19937 random(11);
  int centres[200][3];
  for (auto& centre : centres) {
    for (int& v : centre) v = int(random() % 240) + 8;
  }
  std::vector<uint8_t> rgb;
  for (int i = 0; i < 640 * 480; ++i) {
    const int* centre = centres[random() % 200];
    for (int a = 0; a < 3; ++a) rgb.push_back(uint8_t(centre[a] + int(random() % 7) - 3));
  }
  std::vector<PaletteColour> palette = ReducePalette(rgb.data(), rgb.size() / 3, 236);
  ASSERT_EQ(palette.size(), 236u);
  double total = 0;
  for (size_t i = 0; i < rgb.size(); i += 3) {
    int best = INT32_MAX;
    for (const PaletteColour& e : palette)
      best = std::min(best, Distance2(e, rgb[i], rgb[i + 1], rgb[i + 2]));
    total += std::sqrt(best);
  }
  EXPECT_LT(total / double(rgb.size() / 3), 5.0);
}

TEST(DitherTest, TallPicturesInBandsLookAlikeThroughoutAndRepeatExactly) {
  // 1024 rows are dithered in four bands; the rows where a band starts must
  // look no worse than the rest.
  const int width = 1024, height = 1024;
  std::vector<uint8_t> rgb = Waves(width, height);
  std::vector<PaletteColour> palette = ReducePalette(rgb.data(), size_t(width) * height, 236);
  std::vector<uint8_t> indices(size_t(width) * height), again(indices.size());
  DitherToPalette(rgb.data(), width, height, palette, indices.data(), width);
  DitherToPalette(rgb.data(), width, height, palette, again.data(), width);
  EXPECT_EQ(indices, again);
  double whole = BlockError(rgb, indices, palette, width, 0, height);
  EXPECT_LT(whole, 3.2);
  for (int start : {256, 512, 768}) {
    EXPECT_LT(BlockError(rgb, indices, palette, width, start - 4, start + 4), whole * 1.3 + 0.1)
        << "band at " << start;
  }
}

TEST(DitherTest, PaletteColoursMapToThemselvesAndMaskedPixelsStay) {
  // Greys one level apart, on a picture large enough to be cut into bands.
  const int width = 1024, height = 1024;
  std::vector<PaletteColour> palette = GreyRamp();
  std::vector<uint8_t> rgb(size_t(width) * height * 3), mask(size_t(width) * height);
  for (size_t i = 0; i < mask.size(); ++i) {
    uint8_t v = uint8_t(i * 7 % 251);
    rgb[i * 3] = rgb[i * 3 + 1] = rgb[i * 3 + 2] = v;
    mask[i] = i % 3 != 0;
  }
  std::vector<uint8_t> indices(mask.size(), 255);
  DitherToPalette(rgb.data(), width, height, palette, indices.data(), width, mask.data());
  for (size_t i = 0; i < mask.size(); ++i) {
    ASSERT_EQ(indices[i], mask[i] ? rgb[i * 3] : 255) << "pixel " << i;
  }
}

TEST(DitherTest, RowsGoWhereTheStrideSays) {
  const std::vector<PaletteColour> palette{{0, 0, 0}, {255, 255, 255}};
  const uint8_t rgb[] = {255, 255, 255, 0, 0, 0, 0, 0, 0, 255, 255, 255};  // 2 x 2
  uint8_t out[2 * 5];
  std::fill_n(out, 10, 9);
  DitherToPalette(rgb, 2, 2, palette, out, 5);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 10),
            (std::vector<uint8_t>{1, 0, 9, 9, 9, 0, 1, 9, 9, 9}));
  DitherToPalette(rgb, 0, 2, palette, out, 5);  // nothing to do
  DitherToPalette(rgb, 2, 2, {}, out, 5);
  EXPECT_EQ(out[0], 1);
}

}  // namespace
}  // namespace w16
