// Large pixel blocks freed by one bitmap are handed to the next of about the
// same size, and the pool of them stays bounded.
#include "core/pixel_memory.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using w16::AllocatePixels;

TEST(PixelMemory, AFreedLargeBlockServesTheNextRequestOfItsSizeClass) {
  struct Case {
    const char* name;
    size_t first, second;
    bool reused;
  };
  const Case cases[] = {
      {"same size", 700 << 10, 700 << 10, true},
      {"smaller, same power of two", 700 << 10, 600 << 10, true},
      {"a screen, then a smaller strip", 2'073'600, 1'100'000, true},
      {"twice as large", 300 << 10, 600 << 10, false},
      {"below the pooled sizes", 100 << 10, 100 << 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uint8_t* first = nullptr;
    {
      w16::PixelMemory a = AllocatePixels(c.first);
      ASSERT_NE(a, nullptr);
      a[0] = 1;
      a[c.first - 1] = 2;  // every byte asked for is there
      first = a.get();
    }
    w16::PixelMemory b = AllocatePixels(c.second);
    ASSERT_NE(b, nullptr);
    b[c.second - 1] = 3;
    if (c.reused) {
      EXPECT_EQ(b.get(), first);
    } else if (c.first >= (256u << 10)) {
      EXPECT_NE(b.get(), first);
    }
  }
}

TEST(PixelMemory, ThePoolKeepsOnlyTheNewestFewBlocks) {
  // Six blocks of six size classes, freed oldest first: the last four stay.
  const size_t sizes[] = {256 << 10, 512 << 10, 1 << 20, 2 << 20, 4 << 20, 8 << 20};
  std::vector<w16::PixelMemory> blocks;
  for (size_t s : sizes) blocks.push_back(AllocatePixels(s));
  for (auto& b : blocks) b.reset();
  EXPECT_EQ(w16::PooledPixelBytes(), size_t{(1 << 20) + (2 << 20) + (4 << 20) + (8 << 20)});
  EXPECT_LE(w16::PooledPixelBytes(), w16::kPooledBytes);
  // Taking one out leaves the others.
  w16::PixelMemory again = AllocatePixels(3 << 20);
  EXPECT_EQ(w16::PooledPixelBytes(), size_t{(1 << 20) + (2 << 20) + (8 << 20)});
}

}  // namespace
