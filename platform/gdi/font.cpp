/*
 * Turns font handles and pixel sizes into faces, and measures text with them. A handle resolves to
 * a pixel size, the size to a face that is loaded on first use and kept in one process-wide cache,
 * and the face renders each character once into its own glyph cache. Dialog font objects carry
 * only a size, so the faces can be dropped and reloaded beneath them.
 */
#include "gdi/font.h"

#include <algorithm>
#include <map>

namespace w16::gdi {

namespace {

constexpr int kSystemPoints = 8;

struct FontCache {
  std::vector<std::string> files = DefaultFontFiles();
  std::map<int, std::unique_ptr<Font>> faces;  // by pixel size
};

FontCache& Cache() {
  static FontCache cache;
  return cache;
}

std::unique_ptr<Font> LoadFace(int pixelSize) {
  for (const std::string& file : Cache().files)
    if (auto font = MakeFileFont(file, pixelSize)) return font;
  return MakeBuiltinFont();
}

TextFontObject* FindTextFont(HFONT font) {
  return dynamic_cast<TextFontObject*>(Find<FontObject>(font, ObjectKind::Font));
}

}  // namespace

const Glyph& Font::GlyphFor(uint8_t ch) {
  std::unique_ptr<Glyph>& slot = cache_[ch];
  if (!slot) {
    slot = std::make_unique<Glyph>();
    // The fallback is copied into this slot, so a missing character is rendered only once. Testing
    // for '?' ends the recursion when the face lacks that too.
    if (!Render(ch, slot.get()) && ch != '?') *slot = GlyphFor('?');
  }
  return *slot;
}

int Font::Width(const char* text, int count) {
  int width = 0;
  for (int i = 0; i < count; ++i) width += Advance(static_cast<uint8_t>(text[i]));
  return width;
}

int Font::AverageWidth() {
  int sum = 0;
  for (char c = 'A'; c <= 'Z'; ++c) sum += Advance(static_cast<uint8_t>(c));
  for (char c = 'a'; c <= 'z'; ++c) sum += Advance(static_cast<uint8_t>(c));
  // The sum covers 52 letters, so dividing by 26 gives twice the average: 338 gives 13, then (13 +
  // 1) / 2 = 7 for an average of 6.5.
  return (sum / 26 + 1) / 2;
}

const std::vector<std::string>& DefaultFontFiles() {
  // Bold first: w16 draws dialog text bold, which keeps the small bitmap faces
  // legible on any screen.
  static const std::vector<std::string> files = {
      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
      "/usr/share/fonts/truetype/freefont/FreeSansBold.ttf",
  };
  return files;
}

void SetFontFiles(std::vector<std::string> files) {
  Cache().files = std::move(files);
  // Destroys the faces, so a Font reference obtained earlier must not be used afterwards.
  Cache().faces.clear();
}

// Rounds down: 8 points give 768 / 72 = 10 pixels.
int PixelsForPoints(int points) { return points * 96 / 72; }

Font& SansFont(int pixelSize) {
  pixelSize = std::clamp(pixelSize, 6, 96);
  auto& faces = Cache().faces;
  auto it = faces.find(pixelSize);
  if (it == faces.end()) it = faces.emplace(pixelSize, LoadFace(pixelSize)).first;
  return *it->second;
}

HFONT DialogFont(const char* /*faceName*/, int pointSize) {
  if (pointSize <= 0) return StockObject(SYSTEM_FONT);
  int pixels = PixelsForPoints(pointSize);
  // One object per size and session; the handle table forgets them between
  // sessions, so each lookup checks that the handle still names this font.
  static std::map<int, HFONT> made;
  auto it = made.find(pixels);
  if (it != made.end()) {
    if (TextFontObject* f = FindTextFont(it->second); f && f->pixelSize == pixels)
      return it->second;
  }
  auto object = std::make_unique<TextFontObject>();
  object->pixelSize = pixels;
  object->stock = true;  // shared by every dialog: DeleteObject leaves it alone
  HFONT handle = AddObject(ObjectKind::Font, std::move(object));
  // Nothing is remembered here, so a later call tries again.
  if (!handle) return StockObject(SYSTEM_FONT);
  made[pixels] = handle;
  return handle;
}

Font& FontOfObject(HFONT font) {
  if (TextFontObject* f = FindTextFont(font)) return SansFont(f->pixelSize);
  return SansFont(PixelsForPoints(kSystemPoints));
}

int TextWidth(HFONT font, const char* text, int count) {
  return FontOfObject(font).Width(text, count);
}

}  // namespace w16::gdi
