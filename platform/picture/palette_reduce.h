// Showing many colours with few: choosing a palette for a picture and mapping
// the picture onto a palette. Used for depth 8 desktops and GIF frames.
#pragma once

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

// Maps width x height rgb pixels to indices into palette (1 to 256 entries)
// with serpentine Floyd-Steinberg error diffusion; row y of the result starts
// at indices + y * indexStride. With a mask (one byte a pixel, rows of
// width), only pixels whose mask is not 0 are mapped; the others keep their
// index and pass no error on. A colour of the palette with no error to take
// on maps to itself. Tall pictures are cut into bands of rows that are
// dithered at the same time; each band starts a few rows early so that it
// comes in with errors like those a single pass would bring. The bands
// depend on the size only, so the same input gives the same indices.
void DitherToPalette(const uint8_t* rgb, int width, int height,
                     const std::vector<PaletteColour>& palette, uint8_t* indices,
                     ptrdiff_t indexStride, const uint8_t* mask = nullptr);

}  // namespace w16
