// Showing many colours with few: choosing a palette for a picture and mapping
// the picture onto a palette. Used for depth 8 desktops and GIF frames.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace w16 {

struct PaletteColour {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const PaletteColour&) const = default;
};

// At most maxColours colours for the rgb pixels (3 bytes each): the pixels'
// own colours, in order of first appearance, when there are no more than
// maxColours of them; otherwise a median cut of their histogram.
std::vector<PaletteColour> ReducePalette(const uint8_t* rgb, size_t pixelCount, int maxColours);

// The palette entry nearest a colour (squared RGB distance, lowest index on a
// tie). The colour cube is cut into cells of 8 levels a side; each cell,
// when first asked about, lists the few entries that can be nearest to any
// colour inside it, so a lookup compares a handful of entries, not 256.
class NearestColour {
 public:
  explicit NearestColour(const std::vector<PaletteColour>& palette);
  uint8_t Find(int r, int g, int b);

 private:
  struct Cell {
    uint32_t first = 0;
    uint16_t count = 0;
    bool listed = false;
  };
  void ListCandidates(int cell);
  uint8_t Nearest(int r, int g, int b);

  std::vector<PaletteColour> palette_;
  std::vector<Cell> cells_;
  std::vector<uint8_t> candidates_;  // every listed cell's entries, in index order
  // Colours found before, by exact value: diffused pixels repeat a lot, and a
  // palette of near colours gives long candidate lists.
  struct Memo {
    uint32_t key = 0xFFFFFFFF;
    uint8_t index = 0;
  };
  std::vector<Memo> memo_;
};

// Maps width x height rgb pixels to indices into palette (1 to 256 entries)
// with serpentine Floyd-Steinberg error diffusion; row y of the result starts
// at indices + y * indexStride. With a mask (one byte a pixel, rows of
// width), only pixels whose mask is not 0 are mapped; the others keep their
// index and pass no error on.
void DitherToPalette(const uint8_t* rgb, int width, int height, const std::vector<PaletteColour>& palette,
                     uint8_t* indices, ptrdiff_t indexStride, const uint8_t* mask = nullptr);

}  // namespace w16
