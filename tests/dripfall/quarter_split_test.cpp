// The quarter and the two splits: shrunk copies of one snapshot, combined by
// bitwise AND where a shrink by two drops pixels, some inverted.
#include <gtest/gtest.h>

#include "core/screen.h"
#include "dripfall_fixture.h"
#include "savers/dripfall/dripfall.h"

namespace dripfall_test {
namespace {

enum class Effect { Quarter, VerticalSplit, HorizontalSplit };

void RunEffect(Effect effect, HWND hwnd) {
  switch (effect) {
    case Effect::Quarter:
      DrawQuarter(hwnd);
      break;
    case Effect::VerticalSplit:
      DrawVerticalSplit(hwnd);
      break;
    case Effect::HorizontalSplit:
      DrawHorizontalSplit(hwnd);
      break;
  }
}

// What an effect makes of a picture with even sides: each copy is the whole
// picture shrunk by two along its halved axes, inverted where the effect
// inverts it.
std::vector<uint32_t> Expected(Effect effect, const std::vector<uint32_t>& p, int w, int h,
                               uint32_t mask) {
  const bool halveX = effect != Effect::VerticalSplit;
  const bool halveY = effect != Effect::HorizontalSplit;
  const int cw = halveX ? w / 2 : w;
  const int ch = halveY ? h / 2 : h;
  std::vector<uint32_t> out(p.size());
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int cx = x % cw, cy = y % ch;  // position inside its copy
      const int sx = halveX ? 2 * cx : cx, sy = halveY ? 2 * cy : cy;
      uint32_t v = p[sy * w + sx];
      if (halveX) v &= p[sy * w + sx + 1];
      if (halveY) v &= p[(sy + 1) * w + sx];
      if (halveX && halveY) v &= p[(sy + 1) * w + sx + 1];
      const bool right = x >= cw, lower = y >= ch;
      if (right != lower) v = ~v & mask;
      out[y * w + x] = v;
    }
  }
  return out;
}

struct EffectCase {
  Effect effect;
  int depth;
};

class ShrunkCopiesTest : public DripfallTest, public ::testing::WithParamInterface<EffectCase> {
 protected:
  void SetUp() override {
    StartSession({64, 48, GetParam().depth});
    hwnd_ = CreatePlainWindow();
    ReadScreenSize();
    FillUnique();
  }
  uint32_t Mask() const { return size_.depth == 8 ? 0xFFu : 0xFFFFFFu; }
  HWND hwnd_ = 0;
};

// Every copy comes from the snapshot: a copy made from what an earlier copy
// laid down would differ from these pixels.
TEST_P(ShrunkCopiesTest, LaysCopiesOfTheSnapshot) {
  const std::vector<uint32_t> before = Pixels();
  DripfallState.blockX = 7;
  DripfallState.blockY = -2;
  DripfallState.stepX = -1;
  DripfallState.stepY = +1;
  RunEffect(GetParam().effect, hwnd_);
  EXPECT_EQ(Pixels(), Expected(GetParam().effect, before, 64, 48, Mask()));
  // The smudge block's position and steps are not touched.
  EXPECT_EQ(DripfallState.blockX, 7);
  EXPECT_EQ(DripfallState.blockY, -2);
  EXPECT_EQ(DripfallState.stepX, -1);
  EXPECT_EQ(DripfallState.stepY, +1);
}

// Again, the effect shrinks what it made; inverted parts of inverted parts
// come back the right way round.
TEST_P(ShrunkCopiesTest, SecondRunShrinksTheFirst) {
  const std::vector<uint32_t> before = Pixels();
  RunEffect(GetParam().effect, hwnd_);
  RunEffect(GetParam().effect, hwnd_);
  const Effect e = GetParam().effect;
  EXPECT_EQ(Pixels(), Expected(e, Expected(e, before, 64, 48, Mask()), 64, 48, Mask()));
}

// Every copy is in the screen's record of changes, the ones laid down from
// the first copy's shrink as much as the first: a display showing only the
// changed tiles shows the whole effect.
TEST_P(ShrunkCopiesTest, MarksEveryCopyAsChanged) {
  w16::TheScreen().ClearDirty();
  RunEffect(GetParam().effect, hwnd_);
  const w16::TileRecord& tiles = w16::TheScreen().tiles();
  for (int ty = 0; ty < tiles.tilesY(); ++ty) {
    for (int tx = 0; tx < tiles.tilesX(); ++tx) {
      const uint64_t bit = uint64_t{1} << (tx % 64);
      EXPECT_TRUE(tiles.dirtyRow(ty)[tx / 64] & bit) << "tile " << tx << "," << ty;
      EXPECT_TRUE(tiles.wholeRow(ty)[tx / 64] & bit) << "tile " << tx << "," << ty;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Effects, ShrunkCopiesTest,
                         ::testing::Values(EffectCase{Effect::Quarter, 24},
                                           EffectCase{Effect::Quarter, 8},
                                           EffectCase{Effect::VerticalSplit, 24},
                                           EffectCase{Effect::VerticalSplit, 8},
                                           EffectCase{Effect::HorizontalSplit, 24},
                                           EffectCase{Effect::HorizontalSplit, 8}));

struct OddCase {
  Effect effect;
  int width, height;
  bool lastColumnKept, lastRowKept;
};

class OddSizeTest : public DripfallTest, public ::testing::WithParamInterface<OddCase> {};

// Halves of an odd side are one short together: the last column or row is
// covered by no copy and keeps its pixels.
TEST_P(OddSizeTest, UncoveredColumnOrRowKeepsItsPixels) {
  const OddCase& c = GetParam();
  StartSession({c.width, c.height, 24});
  HWND hwnd = CreatePlainWindow();
  ReadScreenSize();
  FillUnique();
  RunEffect(c.effect, hwnd);
  for (int y = 0; c.lastColumnKept && y < c.height; ++y) {
    EXPECT_EQ(Pixel(c.width - 1, y), UniquePixel(c.width - 1, y, 24)) << "row " << y;
  }
  for (int x = 0; c.lastRowKept && x < c.width; ++x) {
    EXPECT_EQ(Pixel(x, c.height - 1), UniquePixel(x, c.height - 1, 24)) << "column " << x;
  }
  // The copies do cover the rest: the pixel beside the kept line changed.
  EXPECT_NE(Pixel(c.width - 2, c.height - 2), UniquePixel(c.width - 2, c.height - 2, 24));
}

INSTANTIATE_TEST_SUITE_P(Sizes, OddSizeTest,
                         ::testing::Values(OddCase{Effect::Quarter, 65, 49, true, true},
                                           OddCase{Effect::Quarter, 65, 48, true, false},
                                           OddCase{Effect::VerticalSplit, 65, 49, false, true},
                                           OddCase{Effect::HorizontalSplit, 65, 49, true, false}));

}  // namespace
}  // namespace dripfall_test
