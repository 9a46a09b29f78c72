// Blocks lifted from the screen into bitmaps are borrowed, not copied, until
// something touches them. Whatever comes in between, every surface must end
// up holding what plain copies would have left.
#include <memory>
#include <random>
#include <vector>

#include "support/gdi_test_support.h"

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

// One random run: the screen and two bitmaps of different sizes, each
// beside its plain model, and the steps that act on them both ways. A step
// fails the test where a surface and its model part.
class LiftedBlocksRun {
 public:
  static constexpr int kWidth = 23, kHeight = 17;
  static constexpr int kScreen = 2;  // which: 0 and 1 are the bitmaps

  LiftedBlocksRun(unsigned seed, int depth)
      : mask_(depth == 8 ? 0xFF : 0xFFFFFF), random_(seed), session_(kWidth, kHeight, depth) {
    Paint(ScreenSurface(), [&](int x, int y) { return uint32_t(x * 7 + y * 31 + 1) & mask_; });
    plainScreen_.pixels = Pixels(ScreenSurface());
    for (int i = 0; i < 2; ++i) {
      mem_[i] = std::make_unique<MemoryDC>(kSizes[i][0], kSizes[i][1]);
      plainMem_.emplace_back(kSizes[i][0], kSizes[i][1]);
    }
  }

  // Most steps lift a block and lay it down a step or two along, the way
  // the savers drag the picture about.
  void Step() {
    int bitmap = Pick(0, 1);
    int w = Pick(0, kSizes[bitmap][0]), h = Pick(0, kSizes[bitmap][1]);
    switch (Pick(0, 9)) {
      case 0:
      case 1:
      case 2:
      case 3:
        LiftAndLayDown(bitmap, w, h);
        break;
      case 4:
        Lift(bitmap, w, h);
        break;
      case 5:
        LayDown(bitmap, w, h);
        break;
      case 6:
        CopyWithin(bitmap, w, h);
        break;
      case 7:
        Fill(w, h);
        break;
      case 8:
        // Reading a bitmap: whatever it borrowed must be there.
        ASSERT_TRUE(Holds(SurfaceOf(bitmap), PlainOf(bitmap)));
        break;
      default:
        // A bitmap deleted while it may hold a loan; a fresh one reads as zero.
        mem_[bitmap] = std::make_unique<MemoryDC>(kSizes[bitmap][0], kSizes[bitmap][1]);
        plainMem_[bitmap] = Plain(kSizes[bitmap][0], kSizes[bitmap][1]);
        break;
    }
    ASSERT_TRUE(Holds(ScreenSurface(), plainScreen_));
  }

  void ExpectBitmapsHoldTheirModels() {
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(Holds(SurfaceOf(i), PlainOf(i))) << "bitmap " << i;
  }

 private:
  static constexpr int kSizes[2][2] = {{9, 6}, {kWidth, kHeight}};

  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
  w16::Surface& SurfaceOf(int which) {
    return which == kScreen ? ScreenSurface() : mem_[which]->surface();
  }
  Plain& PlainOf(int which) { return which == kScreen ? plainScreen_ : plainMem_[which]; }
  HDC DcOf(int which) { return which == kScreen ? screen_.dc : mem_[which]->dc; }

  // A block of up to half the surface, at a place on it or a little off.
  void Block(int which, int* x, int* y) {
    const Plain& p = PlainOf(which);
    *x = Pick(-3, p.width);
    *y = Pick(-3, p.height);
  }

  void LiftAndLayDown(int bitmap, int w, int h) {
    int sx, sy;
    Block(kScreen, &sx, &sy);
    ASSERT_TRUE(BitBlt(DcOf(bitmap), 0, 0, w, h, screen_, sx, sy, SRCCOPY));
    PlainCopy(PlainOf(bitmap), 0, 0, w, h, plainScreen_, sx, sy, 0);
    int tx = sx + Pick(-2, 2), ty = sy + Pick(-2, 2);
    ASSERT_TRUE(BitBlt(screen_, tx, ty, w, h, DcOf(bitmap), 0, 0, SRCCOPY));
    PlainCopy(plainScreen_, tx, ty, w, h, PlainOf(bitmap), 0, 0, 0);
  }

  void Lift(int bitmap, int w, int h) {
    int x, y, sx, sy;
    Block(bitmap, &x, &y);
    Block(kScreen, &sx, &sy);
    ASSERT_TRUE(BitBlt(DcOf(bitmap), x, y, w, h, screen_, sx, sy, SRCCOPY));
    PlainCopy(PlainOf(bitmap), x, y, w, h, plainScreen_, sx, sy, 0);
  }

  void LayDown(int bitmap, int w, int h) {
    int x, y, sx, sy;
    Block(kScreen, &x, &y);
    Block(bitmap, &sx, &sy);
    DWORD rop = Pick(0, 3) == 0 ? NOTSRCCOPY : SRCCOPY;
    ASSERT_TRUE(BitBlt(screen_, x, y, w, h, DcOf(bitmap), sx, sy, rop));
    PlainCopy(plainScreen_, x, y, w, h, PlainOf(bitmap), sx, sy, rop == SRCCOPY ? 0 : mask_);
  }

  // Within the screen, or from one bitmap into the other.
  void CopyWithin(int bitmap, int w, int h) {
    int from = Pick(0, 1) ? kScreen : 1 - bitmap, to = from == kScreen ? kScreen : bitmap;
    int x, y, sx, sy;
    Block(to, &x, &y);
    Block(from, &sx, &sy);
    ASSERT_TRUE(BitBlt(DcOf(to), x, y, w, h, DcOf(from), sx, sy, SRCCOPY));
    PlainCopy(PlainOf(to), x, y, w, h, PlainOf(from), sx, sy, 0);
  }

  void Fill(int w, int h) {
    int which = Pick(0, 2);
    int x, y;
    Block(which, &x, &y);
    bool white = Pick(0, 1);
    ASSERT_TRUE(PatBlt(DcOf(which), x, y, w, h, white ? WHITENESS : BLACKNESS));
    PlainFill(PlainOf(which), x, y, w, h, white ? mask_ : 0);
  }

  const uint32_t mask_;
  std::mt19937 random_;
  ScreenSession session_;
  ScreenDC screen_;
  Plain plainScreen_{kWidth, kHeight};
  std::unique_ptr<MemoryDC> mem_[2];
  std::vector<Plain> plainMem_;
};

class LiftedBlocksTest : public ::testing::TestWithParam<int> {};

TEST_P(LiftedBlocksTest, RandomCopiesLeaveWhatPlainCopiesLeave) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    LiftedBlocksRun run(seed, GetParam());
    for (int step = 0; step < 60; ++step) {
      SCOPED_TRACE(::testing::Message() << "step " << step);
      ASSERT_NO_FATAL_FAILURE(run.Step());
    }
    run.ExpectBitmapsHoldTheirModels();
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
