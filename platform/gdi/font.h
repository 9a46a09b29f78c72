// Fonts: a sans-serif face rasterized at a pixel size, and the GDI font
// objects that name one. The face comes from a font file found at run time
// (rendered one bit a pixel, so text is crisp in both depths) or, when no file
// can be read, from the built-in bitmap font, so text never fails to draw.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "gdi/objects.h"

namespace w16::gdi {

// One glyph: a one-bit picture placed relative to the pen on the baseline.
struct Glyph {
  int advance = 0;
  int left = 0;  // from the pen to the picture's first column
  int top = 0;   // from the baseline up to the picture's first row
  int width = 0;
  int height = 0;
  std::vector<uint8_t> ink;  // width * height, 1 where the glyph is drawn
};

class Font {
 public:
  virtual ~Font() = default;
  int ascent() const { return ascent_; }
  int descent() const { return descent_; }
  int height() const { return ascent_ + descent_; }
  virtual bool builtin() const { return false; }

  // Characters are code page 1252 bytes; one the face lacks shows as '?'.
  const Glyph& GlyphFor(uint8_t ch);
  int Advance(uint8_t ch) { return GlyphFor(ch).advance; }
  int Width(const char* text, int count);
  // The average letter width, measured over A-Z and a-z and rounded to the
  // nearest pixel (halves up), as dialog units are reckoned from it.
  int AverageWidth();

 protected:
  // False when the face has no glyph for the character.
  virtual bool Render(uint8_t ch, Glyph* out) = 0;
  int ascent_ = 0;
  int descent_ = 0;

 private:
  std::array<std::unique_ptr<Glyph>, 256> cache_;
};

// The sans-serif face at this pixel size (em height), made once a process.
Font& SansFont(int pixelSize);
// The pixel size of a point size on the 96-dot-per-inch screen.
int PixelsForPoints(int points);

// Font files tried in order; the built-in font comes after the last. For
// tests: an empty list leaves only the built-in font. Drops every cached face.
void SetFontFiles(std::vector<std::string> files);
const std::vector<std::string>& DefaultFontFiles();

// Made by the built-in bitmap font and, when available, by FreeType.
std::unique_ptr<Font> MakeBuiltinFont();
std::unique_ptr<Font> MakeFileFont(const std::string& path, int pixelSize);

// A GDI font object: a face at a pixel size. The stock system font is a plain
// FontObject and draws with the 8-point face.
struct TextFontObject : FontObject {
  int pixelSize = 0;
};

// The font object of a dialog template's font, shared by every dialog of the
// session that names the same size; the name picks nothing, since the
// platform has one face. A point size of 0 gives the system font.
HFONT DialogFont(const char* faceName, int pointSize);
// The face a font object draws with; the system font's for anything else.
Font& FontOfObject(HFONT font);
int TextWidth(HFONT font, const char* text, int count);

}  // namespace w16::gdi
