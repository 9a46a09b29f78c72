/*
 * Checks RepeatMove, which moves a block inside an image and reports the rectangles whose pixels
 * really changed. Each case runs it on a fresh Picture and compares the whole image with Moved, a
 * simple reference, so a stray write outside the block also fails.
 */
#include "display/wayland/wayland_moves.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace w16::wayland {
namespace {

constexpr int kW = 12, kH = 10;

// An image whose rows 0-3 and 7 are one plain colour and the rest all different.
std::vector<uint32_t> Picture() {
  // The differing pixels start at 400 (row 4, column 0), so none equals the plain 7, and no two
  // are alike.
  std::vector<uint32_t> p(size_t(kW) * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      p[size_t(y) * kW + x] = y < 4 || y == 7 ? 7 : uint32_t(y * 100 + x);
  return p;
}

// The move done the plain way, through a copy of the block.
std::vector<uint32_t> Moved(std::vector<uint32_t> p, const DirtyRect& from, int toX, int toY) {
  // The block is read out in full before anything is written, so an overlapping target cannot
  // overwrite pixels still to be read.
  std::vector<uint32_t> block;
  for (int y = from.top; y < from.bottom; ++y)
    for (int x = from.left; x < from.right; ++x) block.push_back(p[size_t(y) * kW + x]);
  size_t i = 0;
  for (int y = 0; y < from.bottom - from.top; ++y)
    for (int x = 0; x < from.right - from.left; ++x) p[size_t(toY + y) * kW + toX + x] = block[i++];
  return p;
}

TEST(WaylandMoves, AMoveGivesThePlainCopysPixelsAndOnlyTheRowsItChanged) {
  const struct {
    const char* what;
    DirtyRect from;
    int toX, toY;
    // Right and bottom are exclusive. Rows 0-2 moved to row 2 land on rows 2-4; rows 2 and 3 were
    // already plain, so only row 4 is listed.
    std::vector<DirtyRect> changed;
  } cases[] = {
      {"down over itself", {2, 4, 8, 9}, 2, 5, {{2, 5, 8, 10}}},
      {"up over itself", {2, 5, 8, 10}, 2, 4, {{2, 4, 8, 9}}},
      {"sideways over itself", {0, 5, 8, 7}, 3, 5, {{3, 5, 11, 7}}},
      {"within the plain colour: nothing changes", {0, 0, 12, 2}, 0, 1, {}},
      {"plain rows into the picture and over plain ones", {1, 0, 5, 3}, 1, 2, {{1, 4, 5, 5}}},
      {"rows that differ apart are runs apart", {0, 5, 6, 9}, 6, 5, {{6, 5, 12, 7}, {6, 8, 12, 9}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint32_t> p = Picture();
    std::vector<DirtyRect> changed;
    RepeatMove(p.data(), kW, c.from, c.toX, c.toY, &changed);
    EXPECT_EQ(p, Moved(Picture(), c.from, c.toX, c.toY));
    EXPECT_EQ(changed, c.changed);
  }
}

}  // namespace
}  // namespace w16::wayland
