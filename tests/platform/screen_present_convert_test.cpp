// The partial conversions a frame uses after a palette move: recolouring
// only the groups of pixels that hold a free slot, and converting listed
// pixels only in the regions whose slots moved.
#include <gtest/gtest.h>

#include <vector>

#include "display/x11/x11_convert.h"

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
  const Case cases[] = {{0, false}, {9, false}, {10, true}, {128, true},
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

TEST(PresentConvert, ListedPixelsConvertOnlyInRegionsHitAndInView) {
  w16::Surface s;
  ASSERT_TRUE(s.Allocate(128, 64, 8));
  std::vector<uint32_t> listed = {w16::PackPixel(10, 10), w16::PackPixel(100, 10),
                                  w16::PackPixel(10, 60)};
  for (uint32_t p : listed) s.Set(w16::PixelX(p), w16::PixelY(p), 77);
  // Regions of 64: (0,0) hit, (1,0) not; the pixel at 10,60 is out of view.
  std::vector<uint8_t> hit = {1, 0};
  std::vector<uint32_t> image(128 * 64, kStale);
  auto lut = Lut();
  w16::x11::ConvertPixelsInRegions(s, listed, 128, 50, hit, 2, 6, lut.data(), image.data(), 128,
                                   1);
  EXPECT_EQ(image[10 * 128 + 10], lut[77]);
  EXPECT_EQ(image[10 * 128 + 100], kStale);
  EXPECT_EQ(image[60 * 128 + 10], kStale);
}

}  // namespace
