#include "display/x11/x11_window_moves.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace w16::x11 {

namespace {
// Moves are repeated on the window when they copy at most this many times
// the area they change.
constexpr int64_t kMoveOverlap = 2;
// The width, in the window's pixels, of the columns a vertical move is
// copied in.
constexpr int kMoveBand = 256;
}  // namespace

bool WindowMoves::Show(const Target& target, const TileRecord& tiles, int visibleWidth,
                       int visibleHeight, WindowFill* fill, StaleTiles* stale) const {
  const auto& moves = tiles.moves();
  if (moves.empty() || invalid_) return false;
  DirtyRect shown{0, 0, visibleWidth, visibleHeight};
  int64_t copied = 0;
  for (const TileRecord::Move& m : moves) {
    DirtyRect to{m.toX, m.toY, m.toX + (m.from.right - m.from.left),
                 m.toY + (m.from.bottom - m.from.top)};
    if (!(Intersect(m.from, shown) == m.from) || !(Intersect(to, shown) == to)) return false;
    copied += int64_t{to.right - to.left} * (to.bottom - to.top);
  }
  // Moves that write the same pixels over and over (a block dragged along)
  // cost the server more than sending the result once.
  int64_t movedTiles = 0;
  int top = tiles.changedTop(), bottom = std::min(tiles.changedBottom(), tiles.tilesY());
  for (int ty = top; ty < bottom; ++ty) {
    const uint64_t* moved = tiles.movedRow(ty);
    for (int w = 0; w < tiles.wordsPerRow(); ++w) movedTiles += std::popcount(moved[w]);
  }
  int64_t movedArea = movedTiles << (tiles.tileShiftX() + tiles.tileShiftY());
  if (copied > kMoveOverlap * movedArea) return false;
  for (const TileRecord::Move& m : moves) {
    fill->Painted(DirtyRect{m.toX, m.toY, m.toX + (m.from.right - m.from.left),
                            m.toY + (m.from.bottom - m.from.top)});
    Copy(target, m);
  }
  // The window shows the moved pixels; the image does not hold them.
  for (int ty = top; ty < bottom; ++ty) {
    const uint64_t* moved = tiles.movedRow(ty);
    uint64_t* staleRow = stale->row(ty);
    for (int w = 0; w < tiles.wordsPerRow(); ++w) staleRow[w] |= moved[w];
  }
  return true;
}

void WindowMoves::Copy(const Target& target, const TileRecord::Move& m) {
  const int scale = target.scale;
  const int left = m.from.left * scale, top = m.from.top * scale;
  const int width = (m.from.right - m.from.left) * scale;
  const int height = (m.from.bottom - m.from.top) * scale;
  // Columns of a block moved straight up or down do not overlap one another,
  // and the server copies a narrow column for less than a wide block
  // (bench/x11_melt_copy_bench.cpp); a move with a sideways part is one copy.
  const int band = m.toX == m.from.left ? kMoveBand : width;
  for (int x = 0; x < width; x += band) {
    XCopyArea(target.display, target.window, target.window, target.gc, left + x, top,
              std::min(band, width - x), height, m.toX * scale + x, m.toY * scale);
  }
}

}  // namespace w16::x11
