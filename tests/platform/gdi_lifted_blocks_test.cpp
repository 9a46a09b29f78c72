// Blocks lifted from the screen into bitmaps are borrowed, not copied, until
// something touches them. Whatever comes in between, every surface must end
// up holding what plain copies would have left.
#include <memory>
#include <random>
#include <vector>

#include "gdi_test_support.h"

using namespace gditest;

namespace {

// A surface as plain pixels, and a block copy done on them the plain way:
// where both ends lie on their surfaces, the source's pixel from before.
struct Plain {
  int width, height;
  std::vector<uint32_t> pixels;
  Plain(int w, int h) : width(w), height(h), pixels(size_t(w) * h, 0) {}
  bool Has(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  uint32_t& At(int x, int y) { return pixels[size_t(y) * width + x]; }
};

void PlainCopy(Plain& dest, int x, int y, int w, int h, const Plain& source, int sx, int sy,
               uint32_t invert) {
  Plain from = source;
  for (int py = y; py < y + h; ++py) {
    for (int px = x; px < x + w; ++px) {
      int qx = px - x + sx, qy = py - y + sy;
      if (dest.Has(px, py) && from.Has(qx, qy)) dest.At(px, py) = from.At(qx, qy) ^ invert;
    }
  }
}

void PlainFill(Plain& dest, int x, int y, int w, int h, uint32_t value) {
  for (int py = y; py < y + h; ++py)
    for (int px = x; px < x + w; ++px)
      if (dest.Has(px, py)) dest.At(px, py) = value;
}

::testing::AssertionResult Holds(const w16::Surface& s, const Plain& plain) {
  return SurfaceIs(s, [&](int x, int y) { return plain.pixels[size_t(y) * plain.width + x]; });
}

class LiftedBlocksTest : public ::testing::TestWithParam<int> {};

// NOLINTNEXTLINE(readability-function-cognitive-complexity): a random run beside its plain model
TEST_P(LiftedBlocksTest, RandomCopiesLeaveWhatPlainCopiesLeave) {
  const int depth = GetParam();
  const uint32_t mask = depth == 8 ? 0xFF : 0xFFFFFF;
  constexpr int kWidth = 23, kHeight = 17;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    ScreenSession session(kWidth, kHeight, depth);
    ScreenDC screen;
    Paint(ScreenSurface(), [&](int x, int y) { return uint32_t(x * 7 + y * 31 + 1) & mask; });
    Plain plainScreen(kWidth, kHeight);
    plainScreen.pixels = Pixels(ScreenSurface());

    const int sizes[2][2] = {{9, 6}, {kWidth, kHeight}};
    std::unique_ptr<MemoryDC> mem[2];
    std::vector<Plain> plainMem;
    for (int i = 0; i < 2; ++i) {
      mem[i] = std::make_unique<MemoryDC>(sizes[i][0], sizes[i][1]);
      plainMem.emplace_back(sizes[i][0], sizes[i][1]);
    }
    auto surfaceOf = [&](int which) -> w16::Surface& {
      return which == 2 ? ScreenSurface() : mem[which]->surface();
    };
    auto plainOf = [&](int which) -> Plain& { return which == 2 ? plainScreen : plainMem[which]; };
    auto dcOf = [&](int which) -> HDC { return which == 2 ? screen.dc : mem[which]->dc; };

    for (int step = 0; step < 60; ++step) {
      SCOPED_TRACE(::testing::Message() << "step " << step);
      int bitmap = pick(0, 1);
      // A block of up to half the surface, at a place on it or a little off.
      auto block = [&](int which, int* x, int* y) {
        const Plain& p = plainOf(which);
        *x = pick(-3, p.width);
        *y = pick(-3, p.height);
      };
      int w = pick(0, sizes[bitmap][0]), h = pick(0, sizes[bitmap][1]);
      int x, y, sx, sy;
      // Most steps lift a block and lay it down a step or two along, the
      // way the savers drag the picture about.
      int kind = pick(0, 9);
      if (kind <= 3) {
        block(2, &sx, &sy);
        ASSERT_TRUE(BitBlt(dcOf(bitmap), 0, 0, w, h, screen, sx, sy, SRCCOPY));
        PlainCopy(plainOf(bitmap), 0, 0, w, h, plainScreen, sx, sy, 0);
        int tx = sx + pick(-2, 2), ty = sy + pick(-2, 2);
        ASSERT_TRUE(BitBlt(screen, tx, ty, w, h, dcOf(bitmap), 0, 0, SRCCOPY));
        PlainCopy(plainScreen, tx, ty, w, h, plainOf(bitmap), 0, 0, 0);
      } else if (kind == 4) {
        block(bitmap, &x, &y);
        block(2, &sx, &sy);
        ASSERT_TRUE(BitBlt(dcOf(bitmap), x, y, w, h, screen, sx, sy, SRCCOPY));
        PlainCopy(plainOf(bitmap), x, y, w, h, plainScreen, sx, sy, 0);
      } else if (kind == 5) {
        block(2, &x, &y);
        block(bitmap, &sx, &sy);
        DWORD rop = pick(0, 3) == 0 ? NOTSRCCOPY : SRCCOPY;
        ASSERT_TRUE(BitBlt(screen, x, y, w, h, dcOf(bitmap), sx, sy, rop));
        PlainCopy(plainScreen, x, y, w, h, plainOf(bitmap), sx, sy, rop == SRCCOPY ? 0 : mask);
      } else if (kind == 6) {
        // Within the screen, or from one bitmap into the other.
        int from = pick(0, 1) ? 2 : 1 - bitmap, to = from == 2 ? 2 : bitmap;
        block(to, &x, &y);
        block(from, &sx, &sy);
        ASSERT_TRUE(BitBlt(dcOf(to), x, y, w, h, dcOf(from), sx, sy, SRCCOPY));
        PlainCopy(plainOf(to), x, y, w, h, plainOf(from), sx, sy, 0);
      } else if (kind == 7) {
        int which = pick(0, 2);
        block(which, &x, &y);
        bool white = pick(0, 1);
        ASSERT_TRUE(PatBlt(dcOf(which), x, y, w, h, white ? WHITENESS : BLACKNESS));
        PlainFill(plainOf(which), x, y, w, h, white ? mask : 0);
      } else if (kind == 8) {
        // Reading a bitmap: whatever it borrowed must be there.
        ASSERT_TRUE(Holds(surfaceOf(bitmap), plainOf(bitmap)));
      } else {
        // A bitmap deleted while it may hold a loan; a fresh one reads as zero.
        mem[bitmap] = std::make_unique<MemoryDC>(sizes[bitmap][0], sizes[bitmap][1]);
        plainMem[bitmap] = Plain(sizes[bitmap][0], sizes[bitmap][1]);
      }
      ASSERT_TRUE(Holds(ScreenSurface(), plainScreen));
    }
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(Holds(surfaceOf(i), plainOf(i)));
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, LiftedBlocksTest, ::testing::Values(8, 24));

// The lender's pixels may go away or be replaced while a loan is out.
TEST(SurfaceLoan, BorrowerKeepsItsPixelsWhateverHappensToTheLender) {
  const struct {
    const char* what;
    void (*act)(std::unique_ptr<w16::Surface>& lender);
  } cases[] = {
      {"written where lent", [](auto& l) { l->Set(3, 2, 0xEE); }},
      {"written elsewhere",
       [](auto& l) {
         l->WritableFor(w16::DirtyRect{0, 0, 1, 1})[0] = 0xEE;
       }},
      {"reallocated", [](auto& l) { l->Allocate(4, 4, 8); }},
      {"moved from", [](auto& l) { w16::Surface other = std::move(*l); }},
      {"destroyed", [](auto& l) { l.reset(); }},
      {"lending to another",
       [](auto& l) {
         static w16::Surface second;
         second.Allocate(4, 4, 8);
         second.Borrow(*l, w16::DirtyRect{0, 0, 4, 4}, 2, 1);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto lender = std::make_unique<w16::Surface>();
    ASSERT_TRUE(lender->Allocate(8, 6, 8));
    Paint(*lender, [](int x, int y) { return uint32_t(10 + y * 8 + x); });
    w16::Surface borrower;
    ASSERT_TRUE(borrower.Allocate(5, 4, 8));
    borrower.Set(0, 0, 0x77);  // outside the loan: stays
    borrower.Borrow(*lender, w16::DirtyRect{1, 1, 5, 4}, 2, 1);
    c.act(lender);
    EXPECT_TRUE(SurfaceIs(borrower, [](int x, int y) {
      if (x == 0 && y == 0) return uint32_t{0x77};
      if (x < 1 || y < 1) return uint32_t{0};
      return uint32_t(10 + (y + 1) * 8 + x + 2);
    }));
  }
}

TEST(SurfaceLoan, BorrowerMovedOrDeletedLeavesTheLenderFree) {
  w16::Surface lender;
  ASSERT_TRUE(lender.Allocate(8, 6, 8));
  Paint(lender, [](int x, int y) { return uint32_t(10 + y * 8 + x); });
  auto borrower = std::make_unique<w16::Surface>();
  ASSERT_TRUE(borrower->Allocate(4, 4, 8));
  borrower->Borrow(lender, w16::DirtyRect{0, 0, 4, 4}, 1, 1);
  w16::Surface moved = std::move(*borrower);
  borrower.reset();
  lender.Set(1, 1, 0xEE);  // must not reach a surface that is gone
  EXPECT_EQ(moved.Get(0, 0), 10u + 8 + 1);
  EXPECT_TRUE(lender.LoanFrom(lender).rect.empty());
  EXPECT_TRUE(moved.LoanFrom(lender).rect.empty());
}

}  // namespace
