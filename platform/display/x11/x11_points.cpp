// Pixels set one by one that are alone in their tiles go to the window as
// points, a few bytes each, grouped by colour: sending their tiles would
// move a whole band of image for each. The image does not hold them: their
// tiles are marked stale.
#include "display/x11/x11_points.h"

#include <algorithm>
#include <array>

#include "display/x11/x11_backend_impl.h"

namespace w16::x11 {

namespace {

// Scaled up this far, a screen pixel goes as a square of points; further,
// as a thin line a row, which the server draws for less than that many
// points (and either for less than a filled rectangle).
constexpr int kMaxPointScale = 2;

// Orders keys (colour << 32 | position) so that each colour's come
// together: a counting sort over the few colours a frame draws, or a full
// sort when there are many.
void GroupByColour(std::vector<uint64_t>* keys, std::vector<uint64_t>* scratch) {
  constexpr size_t kMaxColours = 64;
  std::array<uint32_t, kMaxColours> colours;
  std::array<uint32_t, kMaxColours + 1> start{};
  // Points come in runs of one colour (a body plots all its copies at
  // once): the colour of the last key is tried first.
  size_t count = 0, last = 0;
  for (uint64_t key : *keys) {
    uint32_t colour = static_cast<uint32_t>(key >> 32);
    size_t i = last < count && colours[last] == colour ? last : 0;
    while (i < count && colours[i] != colour) ++i;
    last = i;
    if (i == count) {
      if (count == kMaxColours) {
        std::sort(keys->begin(), keys->end());
        return;
      }
      colours[count++] = colour;
    }
    ++start[i + 1];
  }
  for (size_t i = 0; i < count; ++i) start[i + 1] += start[i];
  scratch->resize(keys->size());
  last = 0;
  for (uint64_t key : *keys) {
    uint32_t colour = static_cast<uint32_t>(key >> 32);
    size_t i = colours[last] == colour ? last : 0;
    while (colours[i] != colour) ++i;
    last = i;
    (*scratch)[start[i]++] = key;
  }
  keys->swap(*scratch);
}

// The window points of the screen pixels of keys [first, end), each a
// square of scale x scale.
void ScaledPoints(const uint64_t* first, const uint64_t* end, int scale,
                  std::vector<XPoint>* points) {
  points->clear();
  for (const uint64_t* k = first; k < end; ++k) {
    uint32_t p = static_cast<uint32_t>(*k);
    int x = PixelX(p) * scale, y = PixelY(p) * scale;
    for (int row = y; row < y + scale; ++row) {
      for (int column = x; column < x + scale; ++column) {
        points->push_back(XPoint{static_cast<short>(column), static_cast<short>(row)});
      }
    }
  }
}

// The same as lines a row, for scales where lines cost the server less.
void ScaledRows(const uint64_t* first, const uint64_t* end, int scale,
                std::vector<XSegment>* rows) {
  rows->clear();
  for (const uint64_t* k = first; k < end; ++k) {
    uint32_t p = static_cast<uint32_t>(*k);
    int x = PixelX(p) * scale, y = PixelY(p) * scale;
    for (int row = y; row < y + scale; ++row) {
      rows->push_back(XSegment{static_cast<short>(x), static_cast<short>(row),
                               static_cast<short>(x + scale - 1), static_cast<short>(row)});
    }
  }
}

}  // namespace

void PointBatch::Draw(Display* display, Window window, GC gc, int scale) {
  // Sorted, each colour's points come together.
  GroupByColour(&keys_, &scratch_);
  for (size_t i = 0; i < keys_.size();) {
    uint32_t colour = static_cast<uint32_t>(keys_[i] >> 32);
    size_t end = i;
    while (end < keys_.size() && static_cast<uint32_t>(keys_[end] >> 32) == colour) ++end;
    XSetForeground(display, gc, colour);
    if (scale <= kMaxPointScale) {
      ScaledPoints(keys_.data() + i, keys_.data() + end, scale, &points_);
      XDrawPoints(display, window, gc, points_.data(), static_cast<int>(points_.size()),
                  CoordModeOrigin);
    } else {
      ScaledRows(keys_.data() + i, keys_.data() + end, scale, &rows_);
      XDrawSegments(display, window, gc, rows_.data(), static_cast<int>(rows_.size()));
    }
    i = end;
  }
}

void X11BackendImpl::DrawPoints(const Surface& surface, const TileRecord& tiles, int visibleWidth,
                                int visibleHeight) {
  const std::vector<uint64_t>& pointTiles = plan_.pointTiles;
  const int shiftX = tiles.tileShiftX(), shiftY = tiles.tileShiftY();
  points_.Clear();
  for (uint32_t p : tiles.loggedPixels()) {
    int x = PixelX(p), y = PixelY(p);
    if (x >= visibleWidth || y >= visibleHeight) continue;
    int tx = x >> shiftX;
    size_t word = size_t(y >> shiftY) * tiles.wordsPerRow() + size_t(tx >> 6);
    bool point = pointTiles[word] >> (tx & 63) & 1;
    uint32_t colour = ImagePixel(surface.Get(x, y), surface.depth(), lut_.data(), visual_.format());
    if (point) {
      points_.Add(colour, p);
      fill_.PaintedPixel(x, y);
      continue;
    }
    // Its tile is sent: the image must hold it.
    uint32_t* at =
        image_.pixels() + ptrdiff_t(y) * size_.scale() * image_.stride() + x * size_.scale();
    for (int k = 0; k < size_.scale(); ++k)
      std::fill_n(at + k * image_.stride(), size_.scale(), colour);
  }
  // The image does not hold the points: their tiles are converted whole
  // before they are next sent or exposed.
  stale_.Mark(pointTiles, plan_.pointTop, plan_.pointBottom);
  points_.Draw(display_, window_, gc_, size_.scale());
}

}  // namespace w16::x11
