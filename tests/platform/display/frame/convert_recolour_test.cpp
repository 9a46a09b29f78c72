// The partial conversions a frame uses after a palette move: recolouring
// only the groups of pixels that hold a free slot, and converting the listed
// pixels whose slot moved.
#include <gtest/gtest.h>

#include <vector>

#include "display/frame/convert.h"

namespace {

constexpr uint32_t kStale = 0xDEADBEEF;  // what the image held before

// A lut that makes each slot's pixel its own number plus a mark.
std::vector<uint32_t> Lut() {
  std::vector<uint32_t> lut(256);
  for (uint32_t i = 0; i < 256; ++i) lut[i] = 0x10000 | i;
  return lut;
}

TEST(PresentConvert, RecolourTouchesOnlyGroupsHoldingAFreeSlot) {
  struct Case {
    uint8_t value;  // one pixel of an otherwise black group of eight
    bool converted;
  };
  const Case cases[] = {{0, false},  {9, false},   {10, true},  {128, true},
                        {245, true}, {246, false}, {255, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.value});
    w16::Surface s;
    ASSERT_TRUE(s.Allocate(24, 2, 8));
    s.Set(13, 1, c.value);  // in the group of columns 8-15
    std::vector<uint32_t> image(24 * 2, kStale);
    auto lut = Lut();
    w16::x11::RecolourIndexed(s, {w16::DirtyRect{0, 0, 24, 2}}, lut.data(), image.data(), 24, 1);
    for (int x = 0; x < 24; ++x) {
      bool inGroup = x >= 8 && x < 16;
      EXPECT_EQ(image[24 + x], c.converted && inGroup ? lut[s.Get(x, 1)] : kStale) << x;
      EXPECT_EQ(image[x], kStale) << x;  // the row above holds static colours only
    }
  }
}

TEST(PresentConvert, RecolourKeepsToItsRectsAndScales) {
  w16::Surface s;
  ASSERT_TRUE(s.Allocate(20, 3, 8));
  for (int x = 0; x < 20; ++x) s.Set(x, 1, 50);
  std::vector<uint32_t> image(40 * 6, kStale);
  auto lut = Lut();
  // A rect that does not start or end on a group of eight.
  w16::x11::RecolourIndexed(s, {w16::DirtyRect{3, 1, 13, 2}}, lut.data(), image.data(), 40, 2);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 40; ++x) {
      bool inside = y >= 2 && y < 4 && x >= 6 && x < 26;
      EXPECT_EQ(image[y * 40 + x], inside ? lut[50] : kStale) << x << "," << y;
    }
  }
}

TEST(PresentConvert, ListedPixelsConvertWhenTheirSlotMovedAndMarkTheirTiles) {
  struct Case {
    const char* name;
    int x, y;
    unsigned listedSlot;  // what MarkPixel was told
    unsigned nowHolds;    // what the pixel holds when the palette moves
    bool converted;
  };
  // Slots 20 and 30 moved; the view is 128 x 50.
  const Case cases[] = {
      {"slot moved", 10, 10, 20, 20, true},
      {"slot kept its colour", 40, 10, 40, 40, false},
      {"far column, slot moved", 127, 3, 30, 30, true},
      {"out of view", 10, 60, 20, 20, false},
      {"covered by a copy of a static colour since", 70, 20, 20, 0, false},
      {"set again with a static colour", 80, 20, 20, 0, false},
  };
  w16::Surface s;
  ASSERT_TRUE(s.Allocate(128, 64, 8));
  w16::TileRecord tiles;
  tiles.Reset(128, 64);
  for (const Case& c : cases) {
    tiles.MarkPixel(c.x, c.y, c.listedSlot);
    s.Set(c.x, c.y, c.nowHolds);
  }
  tiles.MarkPixel(80, 20, 0);  // the record hears of this one
  w16::SlotSet moved{};
  moved[0] = uint64_t{1} << 20 | uint64_t{1} << 30;
  auto lut = Lut();
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    int stride = 128 * scale;
    std::vector<uint32_t> image(size_t(stride) * 64 * scale, kStale);
    std::vector<uint64_t> touched;
    int64_t count = w16::x11::ConvertListedPixels(s, tiles, moved, 128, 50, lut.data(),
                                                  image.data(), stride, scale, &touched);
    EXPECT_EQ(count, 2);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      uint32_t at = image[size_t(c.y * scale + scale - 1) * stride + c.x * scale + scale - 1];
      // A slot that kept its colour may be written again, unchanged.
      if (c.converted) {
        EXPECT_EQ(at, lut[c.nowHolds]);
      }
      if (c.y >= 50) {
        EXPECT_EQ(at, kStale);
      }
      int tx = c.x >> tiles.tileShiftX(), ty = c.y >> tiles.tileShiftY();
      bool marked = touched[size_t(ty) * tiles.wordsPerRow() + tx / 64] >> (tx % 64) & 1;
      EXPECT_EQ(marked, c.converted);
    }
  }
}

}  // namespace
