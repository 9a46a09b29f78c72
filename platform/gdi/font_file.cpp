// Faces read from font files with FreeType, hinted for one-bit rendering so
// that small dialog text stays crisp without anti-aliasing.
#include "gdi/font.h"

#ifdef W16_HAVE_FREETYPE
#include <ft2build.h>
#include FT_FREETYPE_H
#endif

namespace w16::gdi {

#ifdef W16_HAVE_FREETYPE

namespace {

// A failed start is remembered as null, and MakeFileFont then returns null for every path.
FT_Library Library() {
  static FT_Library library = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) l = nullptr;
    return l;
  }();
  return library;
}

// Code page 1252 bytes 0x80 to 0x9F; the rest of the code page is Latin-1.
constexpr uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Bytes the table leaves undefined, such as 0x81, give 0, which Render rejects along with the
// control characters.
uint32_t CodePoint(uint8_t ch) {
  if (ch >= 0x80 && ch < 0xA0) return kCp1252High[ch - 0x80];
  return ch;
}

class FileFont final : public Font {
 public:
  // Takes ownership of a face already set to its pixel size. Metrics are in 1/64 pixel and the
  // descender is negative below the baseline: -192 >> 6 is -3, stored as 3.
  explicit FileFont(FT_Face face) : face_(face) {
    ascent_ = static_cast<int>(face->size->metrics.ascender >> 6);
    descent_ = static_cast<int>(-(face->size->metrics.descender >> 6));
  }
  ~FileFont() override { FT_Done_Face(face_); }

 protected:
  bool Render(uint8_t ch, Glyph* out) override {
    uint32_t code = CodePoint(ch);
    if (code < 0x20) return false;
    FT_UInt index = FT_Get_Char_Index(face_, code);
    if (index == 0) return false;
    if (FT_Load_Glyph(face_, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0)
      return false;
    // FreeType reuses this slot on the next load, so the ink is copied out into the glyph.
    FT_GlyphSlot slot = face_->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    out->advance = static_cast<int>(slot->advance.x >> 6);
    out->left = slot->bitmap_left;
    out->top = slot->bitmap_top;
    out->width = static_cast<int>(bitmap.width);
    out->height = static_cast<int>(bitmap.rows);
    out->ink.assign(static_cast<size_t>(out->width) * out->height, 0);
    for (int y = 0; y < out->height; ++y) {
      // Rows are pitch bytes apart, which may exceed the packed width. Column 10 is read from byte
      // 1, shifted right by 5.
      const unsigned char* row = bitmap.buffer + y * bitmap.pitch;
      for (int x = 0; x < out->width; ++x)
        out->ink[static_cast<size_t>(y) * out->width + x] = (row[x / 8] >> (7 - x % 8)) & 1;
    }
    return true;
  }

 private:
  FT_Face face_;
};

}  // namespace

std::unique_ptr<Font> MakeFileFont(const std::string& path, int pixelSize) {
  FT_Library library = Library();
  if (!library) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Face(library, path.c_str(), 0, &face) != 0) return nullptr;
  // A face without an 'A' is turned down so that LoadFace can go on to the next file. No FileFont
  // owns the face yet, so it must be released here.
  if (!FT_IS_SCALABLE(face) || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0 ||
      FT_Get_Char_Index(face, 'A') == 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  return std::make_unique<FileFont>(face);
}

#else

// Without FreeType, LoadFace ends at the built-in font for every size.
std::unique_ptr<Font> MakeFileFont(const std::string&, int) { return nullptr; }

#endif

}  // namespace w16::gdi
