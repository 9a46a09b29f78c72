/*
 * Answers nearest-colour lookups from a table that is filled block by block. The constructor only
 * gathers the distinct colours; a block is worked out by FillBlock when a lookup first meets it,
 * or ahead of time through FillBlocks. After that, plain blocks are read straight from cells_,
 * while blocks with a shared cell keep passing through SlowEntry, which searches the block's
 * candidates for colours in such a cell.
 */
#include "picture/palette_nearest.h"

#include <algorithm>
#include <cassert>

namespace w16 {
namespace {

constexpr int kCellsPerBlock = 64;

// Bits 2 and 3 of each channel, in the same order as Table::Entry packs them; (20, 8, 4) gives 1,
// 2, 1 and so cell 25.
int CellInBlock(int r, int g, int b) {
  return (r >> 2 & 3) << 4 | (g >> 2 & 3) << 2 | (b >> 2 & 3);
}

}  // namespace

NearestColour::NearestColour(const std::vector<PaletteColour>& palette)
    : state_(kBlocks, kUnfilled),
      cells_(new uint32_t[size_t(kBlocks) * kCellsPerBlock]),
      sharedCells_(kBlocks),
      sharedCandidates_(kBlocks) {
  assert(!palette.empty() && palette.size() <= 256);
  for (size_t i = 0; i < palette.size(); ++i) {
    auto earlier = palette.begin() + ptrdiff_t(i);
    // Skipping repeats makes positions here differ from palette indices, which index_ restores:
    // colours A, A, B leave index_ holding 0, 2.
    if (std::find(palette.begin(), earlier, palette[i]) != earlier) continue;
    red_.push_back(palette[i].r);
    green_.push_back(palette[i].g);
    blue_.push_back(palette[i].b);
    index_.push_back(uint8_t(i));
  }
}

void NearestColour::FillBlocks(uint32_t first, uint32_t last) {
  for (uint32_t block = first; block < std::min(last, kBlocks); ++block) {
    if (state_[block] == kUnfilled) FillBlock(block);
  }
}

uint32_t NearestColour::SlowEntry(int r, int g, int b) {
  uint32_t block = uint32_t(r >> 4) << 8 | uint32_t(g >> 4) << 4 | uint32_t(b >> 4);
  if (state_[block] == kUnfilled) FillBlock(block);
  int cell = CellInBlock(r, g, b);
  if (state_[block] == kPlain || !(sharedCells_[block] >> cell & 1))
    return cells_[block * kCellsPerBlock + uint32_t(cell)];
  int best = INT32_MAX;
  size_t bestColour = 0;
  // Candidates are in ascending order, so the strict comparison keeps the lowest index on a tie.
  for (uint8_t c : sharedCandidates_[block]) {
    int dr = red_[c] - r, dg = green_[c] - g, db = blue_[c] - b;
    int d = dr * dr + dg * dg + db * db;
    if (d < best) best = d, bestColour = c;
  }
  return Pack(bestColour);
}

void NearestColour::FillBlock(uint32_t block) {
  const int lo[3] = {int(block >> 8) << 4, int(block >> 4 & 15) << 4, int(block & 15) << 4};
  const int count = int(index_.size());
  // An entry can win somewhere in the block only if its nearest approach to
  // it is no farther than the entry whose farthest corner is nearest. Eight
  // entries at a time, past the end too, so that the loops vectorise.
  constexpr int kLanes = 8;
  // Ten colours are padded to 16; the extra lanes hold results for zeros, which nothing reads
  // because later loops stop at count.
  const int padded = (count + kLanes - 1) / kLanes * kLanes;
  int nearest[256] = {}, farthest[256] = {};  // the palette has at most 256 entries
  const int* channel[3] = {red_.data(), green_.data(), blue_.data()};
  for (int a = 0; a < 3; ++a) {
    int v[256] = {};
    std::copy_n(channel[a], count, v);
    const int low = lo[a], high = lo[a] + 15;
    for (int i = 0; i < padded; i += kLanes) {
      for (int k = i; k < i + kLanes; ++k) {
        // For levels 16 to 31, a value of 40 has gap 9 and reach 24; a value inside has gap 0.
        int gap = std::max(std::max(low - v[k], v[k] - high), 0);
        int reach = std::max(v[k] - low, high - v[k]);
        nearest[k] += gap * gap;
        farthest[k] += reach * reach;
      }
    }
  }
  const int bound = *std::min_element(farthest, farthest + count);

  // Each cell's centre, at twice its coordinates so that they are whole.
  int centre[3][kCellsPerBlock];
  for (int cell = 0; cell < kCellsPerBlock; ++cell) {
    // A cell spans four levels, say 4 to 7, with its centre at 5.5, or 11 when doubled: 8 + 3.
    centre[0][cell] = 2 * lo[0] + (cell >> 4) * 8 + 3;
    centre[1][cell] = 2 * lo[1] + (cell >> 2 & 3) * 8 + 3;
    centre[2][cell] = 2 * lo[2] + (cell & 3) * 8 + 3;
  }
  int best[kCellsPerBlock], bestColour[kCellsPerBlock];
  std::fill_n(best, kCellsPerBlock, INT32_MAX);
  std::fill_n(bestColour, kCellsPerBlock, 0);
  uint8_t candidates[256];
  int listed = 0;
  for (int i = 0; i < count; ++i) {
    if (nearest[i] > bound) continue;
    candidates[listed++] = uint8_t(i);
    int r = 2 * red_[size_t(i)], g = 2 * green_[size_t(i)], b = 2 * blue_[size_t(i)];
    for (int cell = 0; cell < kCellsPerBlock; ++cell) {
      int dr = r - centre[0][cell], dg = g - centre[1][cell], db = b - centre[2][cell];
      int d = dr * dr + dg * dg + db * db;
      bool closer = d < best[cell];  // strictly: the lowest index wins a tie
      best[cell] = closer ? d : best[cell];
      bestColour[cell] = closer ? i : bestColour[cell];
    }
  }
  uint32_t* out = &cells_[size_t(block) * kCellsPerBlock];
  for (int cell = 0; cell < kCellsPerBlock; ++cell) out[cell] = Pack(size_t(bestColour[cell]));

  // Palette colours inside the block answer for their own cells.
  uint64_t held = 0, shared = 0;
  for (int i = 0; i < count; ++i) {
    // A distance of 0 means the colour lies inside the block on all three channels, so its cell
    // belongs to this block.
    if (nearest[i] != 0) continue;
    int cell = CellInBlock(red_[size_t(i)], green_[size_t(i)], blue_[size_t(i)]);
    if (held >> cell & 1) {
      shared |= uint64_t{1} << cell;
    } else {
      held |= uint64_t{1} << cell;
      out[cell] = Pack(size_t(i));
    }
  }
  if (shared) {
    sharedCells_[block] = shared;
    sharedCandidates_[block].assign(candidates, candidates + listed);
  }
  // kPlain lets Table::Entry skip SlowEntry from now on, so the cells have to be complete by this
  // point.
  state_[block] = shared ? kShared : kPlain;
}

}  // namespace w16
