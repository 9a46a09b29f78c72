// Stretch copies. Each destination pixel d of an axis takes the source
// pixels floor(d*sw/dw) .. floor((d+1)*sw/dw) - 1 (at least one). Shrinking
// combines them by the context's stretch mode (AND, OR or keep the first);
// enlarging repeats a source pixel. The raster operation is then applied to
// the combined value. Destination pixels whose source pixels are not all on
// the source surface are left alone. The last result is kept, so the same
// source stretched again the same way is only laid down.
#include <algorithm>
#include <cstring>

#include "gdi/dc.h"
#include "gdi/rop.h"
#include "gdi/row_copy.h"
#include "gdi/scratch.h"
#include "gdi/stretch_kernels.h"
#include "gdi/stretch_reuse.h"

namespace w16::gdi {

namespace {
struct Axis {
  int32_t* start = nullptr;  // relative to the source rectangle's origin
  int32_t* count = nullptr;
  int size = 0;
  int sourceSize = 0;
  int first = 0;  // destination pixels first .. last - 1 have their source on the surface
  int last = 0;

  bool Build(ScratchBuffer& buffer, int dest, int source, int origin, int lo, int hi) {
    size = dest;
    sourceSize = source;
    start = buffer.As<int32_t>(2 * static_cast<size_t>(dest));
    if (!start) return false;
    count = start + dest;
    first = dest;
    last = 0;
    // floor(d * source / dest) stepped along without a division per pixel.
    const int32_t step = source / dest, carry = source % dest;
    int32_t e = 0, remainder = 0;
    for (int d = 0; d < dest; ++d) {
      int32_t s = e;
      e += step;
      remainder += carry;
      if (remainder >= dest) {
        remainder -= dest;
        ++e;
      }
      start[d] = s;
      count[d] = std::max(1, e - s);
      if (origin + s >= lo && origin + s + count[d] <= hi) {
        first = std::min(first, d);
        last = d + 1;
      }
    }
    return true;
  }
  bool halves() const { return sourceSize == 2 * size; }
};

struct StretchJob {
  Surface* dest;
  SourceView source;
  int destX, destY;      // the destination rectangle's corner on its surface
  int sourceX, sourceY;  // the source rectangle's corner on its surface
  Axis columns, rows;
  int16_t mode;
  DWORD rop;
  uint8_t* accumulator;  // one combined source row
  uint8_t* rowBuffer;    // one destination row before the raster operation
  // The kept result (see StretchReuse): read from when found, written while
  // filling, both at rows and columns relative to the destination corner.
  const uint8_t* kept = nullptr;
  uint8_t* filling = nullptr;
  ptrdiff_t keptStride = 0;
  DirtyRect keptArea;

  // The combined source pixels of destination columns c0 .. c1 - 1 of row dy.
  template <typename T, typename Combine>
  void Row(T* out, int dy, int c0, int c1, Combine op) const {
    size_t n = static_cast<size_t>(c1 - c0);
    int spanLeft = sourceX + columns.start[c0];
    size_t span =
        static_cast<size_t>(sourceX + columns.start[c1 - 1] + columns.count[c1 - 1] - spanLeft);
    int sy = sourceY + rows.start[dy];
    int rowCount = mode == COLORONCOLOR ? 1 : rows.count[dy];
    auto line = [&](int y) { return reinterpret_cast<const T*>(source.at(spanLeft, y)); };
    bool halves = columns.halves() && mode != COLORONCOLOR;
    if (halves && rowCount == 2) {
      HalveTwoRows(out, line(sy), line(sy + 1), n, op);
      return;
    }
    if (columns.sourceSize == columns.size) {  // only rows to combine; span is n
      if (rowCount == 1) {
        CopyRow(reinterpret_cast<uint8_t*>(out), reinterpret_cast<const uint8_t*>(line(sy)),
                n * sizeof(T));
        return;
      }
      CombineTwoRows(out, line(sy), line(sy + 1), n, op);
      for (int k = 2; k < rowCount; ++k) CombineRow(out, line(sy + k), n, op);
      return;
    }
    const T* combined = line(sy);
    if (rowCount > 1) {
      T* acc = reinterpret_cast<T*>(accumulator);
      CombineTwoRows(acc, combined, line(sy + 1), span, op);
      for (int k = 2; k < rowCount; ++k) CombineRow(acc, line(sy + k), span, op);
      combined = acc;
    }
    if (halves) {
      HalveRow(out, combined, n, op);
    } else {
      ResampleRow(out, combined, columns.start[c0], columns.start + c0, columns.count + c0, n,
                  mode == COLORONCOLOR, op);
    }
  }

  template <typename T, typename Combine>
  void Piece(const DirtyRect& r, Combine op) const {
    int c0 = r.left - destX, c1 = r.right - destX;
    size_t n = static_cast<size_t>(c1 - c0);
    T mask = static_cast<T>(PixelMask(dest->depth()));
    bool direct = rop == SRCCOPY || rop == NOTSRCCOPY;
    for (int y = r.top; y < r.bottom; ++y) {
      int dy = y - destY;
      T* dst = reinterpret_cast<T*>(dest->row8(y)) + r.left;
      const T* from;
      if (kept) {
        from = reinterpret_cast<const T*>(kept + (dy - keptArea.top) * keptStride) +
               (c0 - keptArea.left);
      } else if (filling) {  // this piece is the whole kept area
        T* keep = reinterpret_cast<T*>(filling + (dy - keptArea.top) * keptStride);
        Row<T>(keep, dy, c0, c1, op);
        from = keep;
      } else {
        T* out = direct ? dst : reinterpret_cast<T*>(rowBuffer);
        Row<T>(out, dy, c0, c1, op);
        from = out;
      }
      if (from == dst) {
        if (rop == NOTSRCCOPY) InvertInPlace(dst, n, mask);
      } else if (rop == SRCCOPY) {
        CopyRow(reinterpret_cast<uint8_t*>(dst), reinterpret_cast<const uint8_t*>(from),
                n * sizeof(T));
      } else if (rop == NOTSRCCOPY) {
        CopyInverted(dst, from, n, mask);
      } else {
        ApplySourceRow(rop, reinterpret_cast<uint8_t*>(dst), reinterpret_cast<const uint8_t*>(from),
                       n, dest->depth());
      }
    }
  }

  void Run(const DirtyRect& r) const {
    bool orMode = mode == WHITEONBLACK;
    if (dest->depth() == 8) {
      orMode ? Piece<uint8_t>(r, Or{}) : Piece<uint8_t>(r, And{});
    } else {
      orMode ? Piece<uint32_t>(r, Or{}) : Piece<uint32_t>(r, And{});
    }
  }
};

size_t ScreenBytes() {
  const Surface& screen = TheScreen().surface();
  return static_cast<size_t>(screen.width()) * screen.height() * screen.bytesPerPixel();
}

bool Stretch(DeviceContext& d, int x, int y, int w, int h, DeviceContext& s, int sx, int sy, int sw,
             int sh, DWORD rop) {
  StretchJob job{};
  job.dest = d.surface;
  job.destX = x + d.originX;
  job.destY = y + d.originY;
  job.sourceX = sx + s.originX;
  job.sourceY = sy + s.originY;
  job.mode = d.stretchMode;
  job.rop = rop;
  const DirtyRect& readable = s.readable;
  if (!job.columns.Build(ScratchFor(Scratch::Columns), w, sw, job.sourceX, readable.left,
                         readable.right) ||
      !job.rows.Build(ScratchFor(Scratch::Rows), h, sh, job.sourceY, readable.top,
                      readable.bottom)) {
    return false;
  }
  const Axis& c = job.columns;
  const Axis& r = job.rows;
  if (c.first >= c.last || r.first >= r.last) return true;
  DirtyRect area{job.destX + c.first, job.destY + r.first, job.destX + c.last, job.destY + r.last};
  int bpp = d.surface->bytesPerPixel();
  const Surface& read = *s.surface;  // read only, so its stamp stays
  StretchKey key{read.stamp(),
                 job.sourceX,
                 job.sourceY,
                 sw,
                 sh,
                 w,
                 h,
                 job.mode,
                 DirtyRect{c.first, r.first, c.last, r.last}};
  job.keptArea = key.area;
  StretchReuse& reuse = LastStretch();
  job.kept = reuse.Find(key);
  if (!job.kept) {
    DirtyRect needed{job.sourceX + c.start[c.first], job.sourceY + r.start[r.first],
                     job.sourceX + c.start[c.last - 1] + c.count[c.last - 1],
                     job.sourceY + r.start[r.last - 1] + r.count[r.last - 1]};
    job.source = SourceView{read.bytes(), read.stride(), bpp, 0, 0};
    if (d.surface == s.surface) {
      if (!Intersect(area, needed).empty() && !StageSource(*s.surface, needed, &job.source)) {
        return false;
      }
    } else if (d.clip.size() == 1 && Intersect(area, d.clip[0]) == area) {
      // Drawn whole in one piece, so the result can be kept on the way; a
      // copy onto its own surface would change the source it was keyed on.
      job.filling = reuse.Begin(key, bpp, ScreenBytes());
    }
    job.accumulator =
        ScratchFor(Scratch::Accumulate).Get(static_cast<size_t>(needed.right - needed.left) * bpp);
    job.rowBuffer = ScratchFor(Scratch::Row).Get(static_cast<size_t>(w) * bpp);
    if (!job.accumulator || !job.rowBuffer) return false;
  }
  job.keptStride = reuse.stride();
  ForEachClipped(d, area, [&](const DirtyRect& piece) { job.Run(piece); });
  if (job.filling) reuse.Filled();
  return true;
}
}  // namespace

}  // namespace w16::gdi

using namespace w16;
using namespace w16::gdi;

BOOL StretchBlt(HDC dest, int16_t x, int16_t y, int16_t width, int16_t height, HDC src,
                int16_t srcX, int16_t srcY, int16_t srcWidth, int16_t srcHeight, DWORD rop) {
  if (width == srcWidth && height == srcHeight) {
    return BitBlt(dest, x, y, width, height, src, srcX, srcY, rop);
  }
  DeviceContext* d = LookupDC(dest);
  // FIXME: negative extents (mirrored copies) are refused.
  if (!d || width < 0 || height < 0 || srcWidth < 0 || srcHeight < 0) return FALSE;
  if (IsPatternRop(rop)) return PatternFill(*d, x, y, x + width, y + height, rop) ? TRUE : FALSE;
  DeviceContext* s = LookupDC(src);
  if (!s || !UsesSource(rop) || !Refresh(*d) || !Refresh(*s)) return FALSE;
  if (d->surface->depth() != s->surface->depth()) return FALSE;
  if (width == 0 || height == 0) return TRUE;
  if (srcWidth == 0 || srcHeight == 0) return FALSE;
  return Stretch(*d, x, y, width, height, *s, srcX, srcY, srcWidth, srcHeight, rop) ? TRUE : FALSE;
}
