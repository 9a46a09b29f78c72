// The palette entry to show a colour with, for error diffusion.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "picture/palette_reduce.h"

namespace w16 {

// The colour cube is cut into cells of 4 levels a side. A colour gets the
// palette entry nearest (squared RGB distance, lowest index on a tie) the
// centre of its cell; error diffusion makes up the difference. A palette
// colour always gets its own entry: a cell holding one palette colour
// answers with it, and in the rare cell holding several the colour itself
// is looked up. Answers are worked out for a block of 4 x 4 x 4 cells at a
// time from the few entries that can be nearest anywhere in the block.
// Filling is not thread-safe; once every block is filled (FillBlocks), any
// number of threads may look up.
class NearestColour {
 public:
  static constexpr uint32_t kBlocks = 16 * 16 * 16;

  explicit NearestColour(const std::vector<PaletteColour>& palette);
  uint8_t Find(int r, int g, int b) { return uint8_t(Entry(r, g, b)); }
  // The index in bits 0-7 and the entry's red, green and blue above it.
  uint32_t Entry(int r, int g, int b) { return table().Entry(r, g, b, *this); }
  void FillBlocks(uint32_t first, uint32_t last);

  // Where the answers are, for loops that keep the pointers in registers
  // (a byte store anywhere would make the compiler reload them from here).
  struct Table {
    const uint8_t* state;
    const uint32_t* cells;
    uint32_t Entry(int r, int g, int b, NearestColour& owner) const {
      uint32_t block = uint32_t(r >> 4) << 8 | uint32_t(g >> 4) << 4 | uint32_t(b >> 4);
      if (state[block] != kPlain) return owner.SlowEntry(r, g, b);
      return cells[block << 6 | uint32_t(r >> 2 & 3) << 4 | uint32_t(g >> 2 & 3) << 2 |
                   uint32_t(b >> 2 & 3)];
    }
  };
  Table table() const { return Table{state_.data(), cells_.get()}; }

 private:
  enum BlockState : uint8_t {
    kUnfilled,
    kPlain,
    kShared
  };  // kShared: a cell holds several palette colours

  uint32_t SlowEntry(int r, int g, int b);
  void FillBlock(uint32_t block);
  uint32_t Pack(size_t colour) const {
    return uint32_t(index_[colour]) | uint32_t(red_[colour]) << 8 | uint32_t(green_[colour]) << 16 |
           uint32_t(blue_[colour]) << 24;
  }

  // The palette's distinct colours, channel by channel, and each one's
  // lowest palette index.
  std::vector<int> red_, green_, blue_;
  std::vector<uint8_t> index_;
  std::vector<uint8_t> state_;  // a BlockState a block
  // Entry values, block by block; a block's are set when it is filled, by
  // the thread that fills it (so fresh memory is touched by many at once).
  std::unique_ptr<uint32_t[]> cells_;
  // For kShared blocks: which cells hold several palette colours (a bit a
  // cell), and the colours that can be nearest anywhere in the block. A
  // list a block, so that threads can fill blocks of their own.
  std::vector<uint64_t> sharedCells_;
  std::vector<std::vector<uint8_t>> sharedCandidates_;
};

}  // namespace w16
