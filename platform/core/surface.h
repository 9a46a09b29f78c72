// A rectangle of pixels: the screen or a bitmap. Depth 8 holds system
// palette indices, one byte a pixel; depth 24 holds 0x00RRGGBB, four bytes a
// pixel. Rows are contiguous, stride bytes apart.
#pragma once

#include <cstdint>
#include <memory>

#include "core/pixel_memory.h"
#include "core/rect.h"

namespace w16 {

class Surface {
 public:
  Surface() = default;
  Surface(Surface&& other) noexcept { *this = std::move(other); }
  Surface& operator=(Surface&& other) noexcept;
  ~Surface() { EndLoans(); }

  // Allocates pixels that read as zero; returns false (and stays empty) when
  // the size is not positive or the memory cannot be had. The zeroing waits
  // for the first use of the pixels, so a caller about to overwrite most of
  // them can have it skip those (ZeroOutside).
  bool Allocate(int width, int height, int depth);
  // Zeroes now, if still to be done, every pixel outside the rectangle
  // (right and bottom exclusive); the caller writes every pixel inside it
  // before reading any.
  void ZeroOutside(int left, int top, int right, int bottom) {
    ZeroPendingOutside(left, top, right, bottom);
  }

  int width() const { return width_; }
  int height() const { return height_; }
  int depth() const { return depth_; }
  int bytesPerPixel() const { return depth_ == 8 ? 1 : 4; }
  ptrdiff_t stride() const { return stride_; }
  bool empty() const { return pixels_ == nullptr; }

  // Every hand-out of the pixels for writing, and every allocation, changes
  // the stamp: a surface whose stamp is as it was holds the pixels it had.
  struct Stamp {
    uint64_t allocation = 0;  // unique to one allocation
    uint64_t writes = 0;
    bool operator==(const Stamp&) const = default;
  };
  Stamp stamp() const { return Stamp{allocation_, writes_}; }

  // Loans. A bitmap can take a rectangle of another surface's pixels (the
  // screen's) without copying them: until the bitmap is read or written
  // there, or the lender is written where they lie, they stay the lender's,
  // at an offset, and are copied only then. A block lifted from the screen
  // and laid down a step along then costs one move of screen pixels, not
  // two copies. A surface lends to one borrower at a time.
  struct Loan {
    DirtyRect rect;      // in the borrower; empty when there is no loan
    int dx = 0, dy = 0;  // lender position = borrower position + these
  };
  // Takes r (inside this surface) from the lender at r + (dx, dy), which
  // lies inside the lender; counts as a write of r.
  void Borrow(Surface& lender, const DirtyRect& r, int dx, int dy);
  // The loan this surface holds from lender, if any.
  Loan LoanFrom(const Surface& lender) const;
  // Copies in now the loaned pixels outside keep (which lies inside the
  // loan), then moves the lender's pixels of keep to (toX, toY) on the
  // lender, reading each before it is overwritten; the loan follows them.
  void MoveLoaned(const DirtyRect& keep, int toX, int toY);

  // The pixels, for reading or writing inside r only: a loan that lies
  // elsewhere stays a loan.
  const uint8_t* ReadableFor(const DirtyRect& r) const;
  uint8_t* WritableFor(const DirtyRect& r);

  uint8_t* row8(int y) { return Writable() + y * stride_; }
  const uint8_t* row8(int y) const { return Readable() + y * stride_; }
  uint32_t* row32(int y) { return reinterpret_cast<uint32_t*>(row8(y)); }
  const uint32_t* row32(int y) const { return reinterpret_cast<const uint32_t*>(row8(y)); }
  uint8_t* bytes() { return Writable(); }
  const uint8_t* bytes() const { return Readable(); }

  // The raw pixel value at x, y (index or 0x00RRGGBB); the caller checks bounds.
  uint32_t Get(int x, int y) const { return depth_ == 8 ? row8(y)[x] : row32(y)[x]; }
  [[gnu::always_inline]] void Set(int x, int y, uint32_t v) {
    if (depth_ == 8)
      row8(y)[x] = static_cast<uint8_t>(v);
    else
      row32(y)[x] = v;
  }

 private:
  uint8_t* Writable() {
    if (borrower_) borrower_->Settle();
    ++writes_;
    return const_cast<uint8_t*>(Readable());
  }
  const uint8_t* Readable() const {
    if (lender_) Settle();
    if (zeroPending_) ZeroPendingOutside(0, 0, 0, 0);
    return pixels_.get();
  }
  void ZeroPendingOutside(int left, int top, int right, int bottom) const;
  // Copies the loaned pixels in and ends the loan; logically nothing
  // changes, so even a const read may do it.
  void Settle() const;
  void CopyLoaned(const DirtyRect& r) const;
  void Unlink() const;
  // Before this surface's pixels are dropped or handed on.
  void EndLoans() {
    if (borrower_) borrower_->Settle();
    if (lender_) Unlink();
  }

  int width_ = 0;
  int height_ = 0;
  int depth_ = 8;
  ptrdiff_t stride_ = 0;
  PixelMemory pixels_;
  // The pixels are still to be zeroed: logically they are zero already, so
  // even a const read may do it.
  mutable bool zeroPending_ = false;
  uint64_t allocation_ = 0;
  uint64_t writes_ = 0;
  mutable Surface* lender_ = nullptr;    // this surface borrows loan_ from it
  mutable Surface* borrower_ = nullptr;  // the surface that borrows from this one
  mutable Loan loan_;
};

}  // namespace w16
