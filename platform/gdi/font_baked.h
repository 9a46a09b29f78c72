// Faces baked into the program at build time: the glyphs a font file gave
// the native build, for a build that cannot read font files (the WebAssembly
// one), so that its text is the native build's pixel for pixel.
#pragma once

#include <cstdint>

namespace w16::gdi {

struct BakedGlyph {
  int16_t advance, left, top;
  uint8_t width, height;
  uint32_t bit;  // where the glyph's ink starts in the face's bits, row by row
};

struct BakedFace {
  const char* file;  // the font file the glyphs came from
  int pixelSize;
  int ascent, descent;
  const BakedGlyph* glyphs;  // 256, one a code page 1252 character
  const uint8_t* bits;       // ink, one bit a pixel, most significant first
};

// Made by the bake tool (tools/bake_font); empty where nothing was baked.
extern const BakedFace kBakedFaces[];
extern const int kBakedFaceCount;

}  // namespace w16::gdi
