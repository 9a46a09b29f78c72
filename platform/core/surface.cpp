/*
 * Holds pixel memory whose two costs, zeroing and copying, are put off until a read or write needs
 * them. Allocate only flags the pixels as unzeroed, and Borrow only links two surfaces and records
 * an offset. Accessors pay the debt before giving out a pointer: Settle copies a loan in, then
 * ZeroPendingOutside clears what is still pending. The two link pointers mirror each other, so
 * they are set and cleared together. Moving or reallocating a surface ends its loans first.
 */
#include "core/surface.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace w16 {

namespace {
// Larger than any screen we emulate; keeps a wild size from taking all memory.
constexpr int64_t kMaxPixels = int64_t{1} << 28;

// Counts from 1, so no stamp made here equals the 0 of a surface that was never allocated or
// moved.
uint64_t NewAllocation() {
  static uint64_t last = 0;
  return ++last;
}
}  // namespace

Surface& Surface::operator=(Surface&& other) noexcept {
  if (this == &other) return *this;
  // Loans name the objects, not the pixels: they end before the move.
  EndLoans();
  // Both ends of a loan point at other's address, so each is settled while other still has its
  // pixels.
  if (other.lender_) other.Settle();
  if (other.borrower_) other.borrower_->Settle();
  width_ = std::exchange(other.width_, 0);
  height_ = std::exchange(other.height_, 0);
  depth_ = std::exchange(other.depth_, 8);
  stride_ = std::exchange(other.stride_, 0);
  pixels_ = std::move(other.pixels_);
  zeroPending_ = std::exchange(other.zeroPending_, false);
  // Both objects now hold other pixels than they did.
  allocation_ = NewAllocation();
  writes_ = 0;
  other.allocation_ = NewAllocation();
  other.writes_ = 0;
  return *this;
}

bool Surface::Allocate(int width, int height, int depth) {
  EndLoans();
  pixels_.reset();
  width_ = height_ = 0;
  stride_ = 0;
  zeroPending_ = false;
  allocation_ = NewAllocation();
  writes_ = 0;
  if (width <= 0 || height <= 0 || (depth != 8 && depth != 24)) return false;
  // Widened before multiplying: 65536 x 65536 would overflow an int. Exactly 16384 x 16384 still
  // passes.
  if (int64_t{width} * height > kMaxPixels) return false;
  int bpp = depth == 8 ? 1 : 4;
  size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * bpp;
  pixels_ = AllocatePixels(bytes);
  if (!pixels_) return false;
  zeroPending_ = true;
  width_ = width;
  height_ = height;
  depth_ = depth;
  stride_ = static_cast<ptrdiff_t>(width) * bpp;
  return true;
}

// With 0, 0, 0, 0 the last memset clears the whole surface. Keeping (10, 5)-(90, 45) of 100 x 50
// clears rows 0-4 and 45-49 whole, and columns 0-9 and 90-99 between.
void Surface::ZeroPendingOutside(int left, int top, int right, int bottom) const {
  if (!zeroPending_) return;
  zeroPending_ = false;
  left = std::clamp(left, 0, width_);
  right = std::clamp(right, left, width_);
  top = std::clamp(top, 0, height_);
  bottom = std::clamp(bottom, top, height_);
  if (left == right) top = bottom = 0;  // nothing kept: every row is zeroed whole
  uint8_t* p = pixels_.get();
  int bpp = bytesPerPixel();
  std::memset(p, 0, static_cast<size_t>(top) * stride_);
  for (int y = top; y < bottom && (left > 0 || right < width_); ++y) {
    uint8_t* row = p + y * stride_;
    std::memset(row, 0, static_cast<size_t>(left) * bpp);
    std::memset(row + static_cast<ptrdiff_t>(right) * bpp, 0,
                static_cast<size_t>(width_ - right) * bpp);
  }
  std::memset(p + bottom * stride_, 0, static_cast<size_t>(height_ - bottom) * stride_);
}

void Surface::Borrow(Surface& lender, const DirtyRect& r, int dx, int dy) {
  if (r.empty() || &lender == this) return;
  if (lender_) {
    // Pixels the new loan does not cover keep what the old one gave them.
    if (lender_ != &lender || !(Intersect(loan_.rect, r) == loan_.rect)) {
      Settle();
    } else {
      Unlink();
    }
  }
  if (lender.borrower_) lender.borrower_->Settle();
  // Pixels under the loan may stay unzeroed, because settling overwrites them.
  ZeroPendingOutside(r.left, r.top, r.right, r.bottom);
  ++writes_;
  lender_ = &lender;
  lender.borrower_ = this;
  loan_ = Loan{r, dx, dy};
}

Surface::Loan Surface::LoanFrom(const Surface& lender) const {
  return lender_ == &lender ? loan_ : Loan{};
}

void Surface::MoveLoaned(const DirtyRect& keep, int toX, int toY) {
  const DirtyRect& all = loan_.rect;
  // What the loan no longer covers: the rows above and below keep, and
  // beside it.
  CopyLoaned(DirtyRect{all.left, all.top, all.right, keep.top});
  CopyLoaned(DirtyRect{all.left, keep.bottom, all.right, all.bottom});
  CopyLoaned(DirtyRect{all.left, keep.top, keep.left, keep.bottom});
  CopyLoaned(DirtyRect{keep.right, keep.top, all.right, keep.bottom});
  Surface& lender = *lender_;
  DirtyRect from = Shifted(keep, loan_.dx, loan_.dy);
  int moveX = toX - from.left, moveY = toY - from.top;
  // Lender memory is used directly here, since Writable would settle this very loan; pending
  // zeroes must therefore be done first, or they would later wipe the moved pixels.
  lender.ZeroPendingOutside(0, 0, 0, 0);
  ++lender.writes_;
  uint8_t* p = lender.pixels_.get();
  int bpp = bytesPerPixel();
  size_t n = static_cast<size_t>(keep.right - keep.left) * bpp;
  int rows = keep.bottom - keep.top;
  // Moving down, the lower rows go first so that none is overwritten
  // before it has been read.
  for (int k = 0; k < rows; ++k) {
    int y = moveY > 0 ? rows - 1 - k : k;
    // A sideways move can overlap within one row, which memcpy does not allow.
    std::memmove(p + (from.top + y + moveY) * lender.stride_ + ptrdiff_t{toX} * bpp,
                 p + (from.top + y) * lender.stride_ + ptrdiff_t{from.left} * bpp, n);
  }
  // With dx 100 and keep.left 0, a move to toX 104 gives moveX 4 and dx 104.
  loan_ = Loan{keep, loan_.dx + moveX, loan_.dy + moveY};
}

const uint8_t* Surface::ReadableFor(const DirtyRect& r) const {
  if (lender_ && !Intersect(loan_.rect, r).empty()) Settle();
  if (zeroPending_) ZeroPendingOutside(0, 0, 0, 0);
  return pixels_.get();
}

uint8_t* Surface::WritableFor(const DirtyRect& r) {
  // The borrower needs the old pixels only if the write touches the lent area, compared in this
  // surface's coordinates.
  if (borrower_) {
    const Loan& lent = borrower_->loan_;
    if (!Intersect(Shifted(lent.rect, lent.dx, lent.dy), r).empty()) borrower_->Settle();
  }
  if (lender_ && !Intersect(loan_.rect, r).empty()) Settle();
  ++writes_;
  if (zeroPending_) ZeroPendingOutside(0, 0, 0, 0);
  return pixels_.get();
}

void Surface::Settle() const {
  CopyLoaned(loan_.rect);
  Unlink();
}

void Surface::CopyLoaned(const DirtyRect& r) const {
  if (r.empty()) return;
  // Readable settles any loan the lender itself holds, so chained loans resolve from the far end.
  // Both surfaces must share a depth, as one pixel size serves both.
  const uint8_t* from = lender_->Readable();
  int bpp = bytesPerPixel();
  size_t n = static_cast<size_t>(r.right - r.left) * bpp;
  for (int y = r.top; y < r.bottom; ++y) {
    std::memcpy(pixels_.get() + y * stride_ + ptrdiff_t{r.left} * bpp,
                from + (y + loan_.dy) * lender_->stride_ + ptrdiff_t{r.left + loan_.dx} * bpp, n);
  }
}

// Copies nothing: unless CopyLoaned ran first, the borrower loses the loaned content.
void Surface::Unlink() const {
  lender_->borrower_ = nullptr;
  lender_ = nullptr;
  loan_ = Loan{};
}

}  // namespace w16
