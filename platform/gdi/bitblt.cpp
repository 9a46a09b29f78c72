// Block copies. The destination rectangle is cut down to the part whose
// source lies on the source surface, then to each rectangle the destination
// may write; rows are then copied whole. Copies within one surface read
// every source pixel before it is overwritten.
#include <algorithm>
#include <cstring>

#include "gdi/dc.h"
#include "gdi/rop.h"
#include "gdi/row_copy.h"
#include "gdi/scratch.h"

namespace w16::gdi {

namespace {
struct BlockCopy {
  Surface* dest;
  SourceView source;
  int shiftX, shiftY;  // source position = destination position + shift
  DWORD rop;
  bool inPlace;        // source and destination rows share one surface
  uint8_t* rowBuffer;  // one row of staging for in-place operations other than copies

  void Rows(const DirtyRect& r) const {
    int bpp = dest->bytesPerPixel();
    size_t n = static_cast<size_t>(r.right - r.left);
    int rows = r.bottom - r.top;
    uint8_t* dst =
        dest->WritableFor(r) + r.top * dest->stride() + static_cast<ptrdiff_t>(r.left) * bpp;
    const uint8_t* src = source.at(r.left + shiftX, r.top + shiftY);
    ptrdiff_t dstStride = dest->stride(), srcStride = source.stride;
    // Moving down a surface, the lower rows go first so that none is
    // overwritten before it has been read.
    if (inPlace && shiftY < 0) {
      dst += (rows - 1) * dstStride;
      src += (rows - 1) * srcStride;
      dstStride = -dstStride;
      srcStride = -srcStride;
    }
    int depth = dest->depth();
    if (!inPlace && rop == SRCCOPY) {
      for (int k = 0; k < rows; ++k, dst += dstStride, src += srcStride) CopyRow(dst, src, n * bpp);
    } else if (!inPlace) {
      for (int k = 0; k < rows; ++k, dst += dstStride, src += srcStride) {
        ApplySourceRow(rop, dst, src, n, depth);
      }
    } else if (rop == SRCCOPY) {
      for (int k = 0; k < rows; ++k, dst += dstStride, src += srcStride) {
        std::memmove(dst, src, n * bpp);
      }
    } else {
      for (int k = 0; k < rows; ++k, dst += dstStride, src += srcStride) {
        std::memcpy(rowBuffer, src, n * bpp);
        ApplySourceRow(rop, dst, rowBuffer, n, depth);
      }
    }
  }
};

// The last block lifted from the screen into a bitmap: laying it down
// again elsewhere is a move of screen pixels, which a display can do
// without the pixels (see Screen::MarkMoved). The surface is only compared,
// never read: a lay-down is taken for a move only when its pixels equal the
// screen's where they were lifted from, which holds without comparing them
// when neither surface has been written since.
struct Lift {
  const Surface* bitmap = nullptr;
  Surface::Stamp bitmapStamp, screenStamp;  // just after the lift
  DirtyRect inBitmap;                       // where the lifted pixels are in the bitmap
  int toScreenX = 0, toScreenY = 0;         // screen position = bitmap position + these
};
Lift& LastLift() {
  static Lift lift;
  return lift;
}

// The screen rectangle that held the bitmap pixels of piece (screen
// coordinates, shifted onto the bitmap by shiftX, shiftY) when they were
// lifted, if they still equal it; empty otherwise.
DirtyRect LiftedFrom(const Surface& bitmap, const DirtyRect& piece, int shiftX, int shiftY) {
  const Lift& lift = LastLift();
  const Surface& screen = TheScreen().surface();
  if (TheScreen().tiles().movesFull()) return DirtyRect{};  // not worth comparing
  DirtyRect b = Shifted(piece, shiftX, shiftY);
  if (&bitmap != lift.bitmap || bitmap.stamp().allocation != lift.bitmapStamp.allocation ||
      !(Intersect(b, lift.inBitmap) == b)) {
    return DirtyRect{};
  }
  DirtyRect from = Shifted(b, lift.toScreenX, lift.toScreenY);
  if (!(Intersect(from, DirtyRect{0, 0, screen.width(), screen.height()}) == from)) return {};
  if (bitmap.stamp() == lift.bitmapStamp && screen.stamp() == lift.screenStamp) return from;
  int bpp = screen.bytesPerPixel();
  size_t n = static_cast<size_t>(b.right - b.left) * bpp;
  for (int k = 0; k < b.bottom - b.top; ++k) {
    if (std::memcmp(bitmap.row8(b.top + k) + static_cast<ptrdiff_t>(b.left) * bpp,
                    screen.row8(from.top + k) + static_cast<ptrdiff_t>(from.left) * bpp, n) != 0) {
      return DirtyRect{};
    }
  }
  return from;
}

// A lift of screen pixels into a bitmap borrows them (see Surface::Borrow):
// most are laid down again before anything else touches them.
bool LiftBlock(DeviceContext& d, DeviceContext& s, const DirtyRect& written, int shiftX,
               int shiftY) {
  d.surface->Borrow(*s.surface, written, shiftX, shiftY);
  LastLift() = Lift{d.surface, d.surface->stamp(), s.surface->stamp(), written, shiftX, shiftY};
  return true;
}

// Laying borrowed pixels down again on the screen they came from, all of
// them inside one clip rectangle, moves them there; false when the copy is
// not such a lay-down.
bool LayDownLoan(DeviceContext& d, DeviceContext& s, const DirtyRect& to, int shiftX, int shiftY) {
  Surface& screen = *d.surface;
  Surface::Loan loan = s.surface->LoanFrom(screen);
  DirtyRect keep = Shifted(to, shiftX, shiftY);
  if (loan.rect.empty() || !(Intersect(keep, loan.rect) == keep)) return false;
  DirtyRect from = Shifted(keep, loan.dx, loan.dy);
  s.surface->MoveLoaned(keep, to.left, to.top);
  // The bitmap keeps its stamp: its pixels are as they were.
  LastLift() = Lift{};
  TheScreen().MarkMoved(from, to.left, to.top);
  return true;
}

// What a copy to dest can write: the source's readable part there, inside
// the destination's clip. Only that is read.
DirtyRect CopyArea(const DeviceContext& d, const DeviceContext& s, const DirtyRect& dest,
                   int shiftX, int shiftY) {
  DirtyRect area = Intersect(dest, Shifted(s.readable, -shiftX, -shiftY));
  DirtyRect writable;
  for (const DirtyRect& c : d.clip) writable = Union(writable, c);
  return Intersect(area, writable);
}

// A plain copy between the screen and a bitmap under one clip rectangle:
// a lift borrows the pixels and a lay-down moves a loan back. True when
// that was the whole copy, with its result in *ok; otherwise a fresh
// bitmap is zeroed only where the copy leaves it alone.
bool CopyByLoan(DeviceContext& d, DeviceContext& s, const DirtyRect& area, int shiftX, int shiftY,
                bool* ok) {
  *ok = true;
  DirtyRect written = Intersect(area, d.clip[0]);
  if (written.empty()) return true;
  if (!d.onScreen() && s.onScreen()) {
    *ok = LiftBlock(d, s, written, shiftX, shiftY);
    return true;
  }
  if (d.onScreen() && LayDownLoan(d, s, written, shiftX, shiftY)) return true;
  if (!d.onScreen())
    d.surface->ZeroOutside(written.left, written.top, written.right, written.bottom);
  return false;
}

// A copy within one surface. One clip piece can be copied in place in a
// safe order; several could overwrite each other's source, so they read
// from a copy. False when memory ran out; *nothing when no piece is
// touched.
bool PrepareSameSurface(const DeviceContext& d, const DeviceContext& s, const DirtyRect& area,
                        int width, DWORD rop, BlockCopy* copy, bool* nothing) {
  int pieces = 0;
  DirtyRect bound;
  for (const DirtyRect& c : d.clip) {
    DirtyRect r = Intersect(area, c);
    if (r.empty()) continue;
    ++pieces;
    bound = Union(bound, r);
  }
  *nothing = pieces == 0;
  if (pieces == 0) return true;
  if (pieces > 1) {
    DirtyRect source = Shifted(bound, copy->shiftX, copy->shiftY);
    return StageSource(*s.surface, source, &copy->source);
  }
  copy->inPlace = true;
  if (rop == SRCCOPY) return true;
  copy->rowBuffer =
      ScratchFor(Scratch::Row).Get(static_cast<size_t>(width) * d.surface->bytesPerPixel());
  return copy->rowBuffer != nullptr;
}

// A plain copy onto the screen from the screen, or of a lifted block,
// moves screen pixels; the rest of it is marked as written.
void CopyOntoScreen(DeviceContext& d, const DeviceContext& s, const DirtyRect& area,
                    BlockCopy& copy) {
  DirtyRect from;
  ForEachClipped(
      d, area,
      [&](const DirtyRect& r) {
        if (copy.inPlace) {
          from = Shifted(r, copy.shiftX, copy.shiftY);
        } else if (!s.onScreen()) {
          from = LiftedFrom(*s.surface, r, copy.shiftX, copy.shiftY);
        } else {
          from = DirtyRect{};
        }
        copy.Rows(r);
      },
      [&](Screen& screen, const DirtyRect& r) {
        if (from.empty()) {
          screen.MarkDirty(r.left, r.top, r.right, r.bottom);
        } else {
          screen.MarkMoved(from, r.left, r.top);
        }
      });
}

bool CopyBlock(DeviceContext& d, int x, int y, int width, int height, DeviceContext& s, int sx,
               int sy, DWORD rop) {
  int destX = x + d.originX, destY = y + d.originY;
  const int shiftX = sx + s.originX - destX, shiftY = sy + s.originY - destY;
  DirtyRect area =
      CopyArea(d, s, DirtyRect{destX, destY, destX + width, destY + height}, shiftX, shiftY);
  if (area.empty()) return true;
  bool ok = true;
  if (rop == SRCCOPY && d.surface != s.surface && d.clip.size() == 1 &&
      CopyByLoan(d, s, area, shiftX, shiftY, &ok)) {
    return ok;
  }
  // Read only, so its stamp stays; a loan of pixels outside the copy stays.
  const Surface& read = *s.surface;
  BlockCopy copy{d.surface,
                 SourceView{read.ReadableFor(Shifted(area, shiftX, shiftY)), read.stride(),
                            read.bytesPerPixel(), 0, 0},
                 shiftX,
                 shiftY,
                 rop,
                 false,
                 nullptr};
  if (d.surface == s.surface) {
    bool nothing = false;
    if (!PrepareSameSurface(d, s, area, width, rop, &copy, &nothing)) return false;
    if (nothing) return true;
  }
  if (rop != SRCCOPY || !d.onScreen()) {
    ForEachClipped(d, area, [&](const DirtyRect& r) { copy.Rows(r); });
    return true;
  }
  CopyOntoScreen(d, s, area, copy);
  return true;
}
}  // namespace

}  // namespace w16::gdi

using namespace w16;
using namespace w16::gdi;

BOOL BitBlt(HDC dest, int16_t x, int16_t y, int16_t width, int16_t height, HDC src, int16_t srcX,
            int16_t srcY, DWORD rop) {
  DeviceContext* d = LookupDC(dest);
  if (!d || width < 0 || height < 0) return FALSE;
  if (IsPatternRop(rop)) return PatternFill(*d, x, y, x + width, y + height, rop) ? TRUE : FALSE;
  DeviceContext* s = LookupDC(src);
  if (!s || !UsesSource(rop) || !Refresh(*d) || !Refresh(*s)) return FALSE;
  // Every bitmap has the screen's depth; a mismatch is refused, not converted.
  if (d->surface->depth() != s->surface->depth()) return FALSE;
  if (width == 0 || height == 0) return TRUE;
  return CopyBlock(*d, x, y, width, height, *s, srcX, srcY, rop) ? TRUE : FALSE;
}
