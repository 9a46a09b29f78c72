// Which parts of a changed rectangle are a top-level window's own: inside
// it and under none of the windows above it.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "display/frame/own_parts.h"

namespace {

using w16::DirtyRect;

// Each pixel of a width x height screen: how many of parts hold it.
std::vector<int> Coverage(const std::vector<DirtyRect>& parts, int width, int height) {
  // Counts instead of flags, so that overlapping parts show as 2. Nothing is clipped here: a part
  // reaching outside the screen would index outside the vector.
  std::vector<int> count(size_t(width) * size_t(height), 0);
  for (const DirtyRect& r : parts)
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) ++count[size_t(y) * size_t(width) + size_t(x)];
  return count;
}

bool Inside(const DirtyRect& r, int x, int y) {
  // Right and bottom are exclusive, so rectangles that share an edge share no pixel.
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

TEST(OwnParts, AWindowTakesItsPartOfTheChangeLessWhatStandsAboveIt) {
  struct Case {
    const char* name;
    std::vector<DirtyRect> windows;  // bottom first
    size_t index;
    DirtyRect dirty;
    int ownPixels;  // how many pixels of the parts, each once
  };
  // All three lie within the 200 x 200 screen, and dialog and menu lie wholly within owner. They
  // overlap in x 40 to 52, y 30 to 60, so that 12 x 30 is added back once: 8000 - 1200 - 2000 +
  // 360 = 5160.
  const DirtyRect owner{10, 10, 110, 90}, dialog{40, 30, 80, 60}, menu{12, 20, 52, 70};
  const Case cases[] = {
      {"alone, the change clipped to it", {owner}, 0, {0, 0, 200, 200}, 100 * 80},
      {"the change outside it", {owner}, 0, {120, 0, 200, 200}, 0},
      {"under a dialog, the dialog left out",
       {owner, dialog},
       0,
       {0, 0, 200, 200},
       100 * 80 - 40 * 30},
      {"the topmost takes all of its own", {owner, dialog}, 1, {0, 0, 200, 200}, 40 * 30},
      {"a change all under the dialog", {owner, dialog}, 0, {45, 35, 75, 55}, 0},
      {"a window below does not cover", {dialog, owner}, 1, {0, 0, 200, 200}, 100 * 80},
      {"two covers overlapping each other",
       {owner, dialog, menu},
       0,
       {0, 0, 200, 200},
       100 * 80 - 40 * 30 - 40 * 50 + 12 * 30},
      {"an empty change", {owner, dialog}, 0, {}, 0},
      {"no such window", {owner}, 1, {0, 0, 200, 200}, 0},
  };
  for (const Case& c : cases) {
    std::vector<DirtyRect> parts;
    w16::OwnParts(c.windows, c.index, c.dirty, &parts);
    std::vector<int> count = Coverage(parts, 200, 200);
    int own = 0;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 200; ++x) {
        int n = count[size_t(y) * 200 + size_t(x)];
        ASSERT_LE(n, 1) << c.name << ": " << x << "," << y << " taken twice";
        // This also guards the lookup below: with an index past the last window no part is
        // expected, so windows[index] is not read.
        if (n) {
          ASSERT_TRUE(Inside(c.windows[c.index], x, y) && Inside(c.dirty, x, y))
              << c.name << ": " << x << "," << y << " is not its own";
          for (size_t above = c.index + 1; above < c.windows.size(); ++above)
            ASSERT_FALSE(Inside(c.windows[above], x, y))
                << c.name << ": " << x << "," << y << " is under window " << above;
        }
        own += n;
      }
    }
    // The checks above only reject pixels wrongly taken; the total catches those left out.
    EXPECT_EQ(own, c.ownPixels) << c.name;
  }
}

// Every pixel of the change in the window and under nothing above it is in
// exactly one part; no other pixel is in any.
TEST(OwnParts, RandomStacksPartitionExactlyTheUncoveredPixels) {
  constexpr int kSize = 48;
  std::mt19937 random(24);
  std::uniform_int_distribution<int> at(-4, kSize + 4), count(1, 6);
  // Sorting each pair keeps left <= right and top <= bottom. Equal draws give an empty rectangle,
  // and edges may lie up to 4 outside the square.
  auto rect = [&] {
    int a = at(random), b = at(random), c = at(random), d = at(random);
    return DirtyRect{std::min(a, b), std::min(c, d), std::max(a, b), std::max(c, d)};
  };
  for (int round = 0; round < 300; ++round) {
    std::vector<DirtyRect> windows;
    // At least one window is made, so the modulo below never divides by zero.
    for (int i = count(random); i > 0; --i) windows.push_back(rect());
    DirtyRect dirty = rect();
    size_t index = size_t(round) % windows.size();
    std::vector<DirtyRect> parts;
    w16::OwnParts(windows, index, dirty, &parts);
    // An empty part holds no pixel, so the count below would not notice it.
    for (const DirtyRect& p : parts) ASSERT_FALSE(p.empty()) << "round " << round;
    // Edges go up to kSize + 4, exclusive, so this range reaches every pixel a window or the
    // change can hold.
    for (int y = -4; y < kSize + 4; ++y) {
      for (int x = -4; x < kSize + 4; ++x) {
        bool own = Inside(windows[index], x, y) && Inside(dirty, x, y);
        for (size_t above = index + 1; above < windows.size(); ++above)
          own = own && !Inside(windows[above], x, y);
        // Counted directly from the parts, since Coverage cannot index the negative coordinates
        // used here.
        int n = 0;
        for (const DirtyRect& p : parts) n += Inside(p, x, y);
        ASSERT_EQ(n, own ? 1 : 0) << "round " << round << " at " << x << "," << y;
      }
    }
  }
}

}  // namespace
