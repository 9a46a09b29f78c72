// Writes the C++ source of the faces this build draws text with, for a build
// that cannot read font files: for each pixel size, the glyphs of the font
// file that the native build picks, exactly as it renders them.
//
//   bake_font OUTPUT.cpp
#include <cstdio>
#include <string>
#include <vector>

#include "gdi/font.h"

namespace {

// Dialogs use 8 points (10 pixels); the other sizes cover fonts from 5 to 18
// points, which keeps the baked data small.
constexpr int kFirstSize = 6, kLastSize = 24;

struct Face {
  std::string file;
  int pixelSize;
  std::unique_ptr<w16::gdi::Font> font;
};

// For each pixel size, the first font file that loads, as when the
// platform picks its face.
std::vector<Face> LoadFaces() {
  std::vector<Face> faces;
  for (int size = kFirstSize; size <= kLastSize; ++size) {
    for (const std::string& file : w16::gdi::DefaultFontFiles()) {
      if (auto font = w16::gdi::MakeFileFont(file, size)) {
        faces.push_back(Face{file, size, std::move(font)});
        break;
      }
    }
  }
  return faces;
}

// Face number f's glyph table and ink bits, as C++.
std::string FaceSource(const Face& face, size_t f) {
  std::vector<uint8_t> bits;
  uint32_t bit = 0;
  std::string glyphs;
  for (int ch = 0; ch < 256; ++ch) {
    const w16::gdi::Glyph& g = face.font->GlyphFor(static_cast<uint8_t>(ch));
    glyphs += "{" + std::to_string(g.advance) + "," + std::to_string(g.left) + "," +
              std::to_string(g.top) + "," + std::to_string(g.width) + "," +
              std::to_string(g.height) + "," + std::to_string(bit) + "},\n";
    for (uint8_t ink : g.ink) {
      if (bit % 8 == 0) bits.push_back(0);
      if (ink) bits.back() |= static_cast<uint8_t>(0x80 >> (bit % 8));
      ++bit;
    }
  }
  std::string out =
      "constexpr BakedGlyph kGlyphs" + std::to_string(f) + "[256] = {\n" + glyphs + "};\n";
  out += "constexpr uint8_t kBits" + std::to_string(f) + "[] = {";
  for (size_t i = 0; i < bits.size(); ++i)
    out += (i % 24 ? "" : "\n") + std::to_string(bits[i]) + ",";
  out += "0};\n\n";
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.cpp\n", argv[0]);
    return 2;
  }
  std::vector<Face> faces = LoadFaces();

  std::string out =
      "// Made by tools/bake_font from this machine's font files; do not edit.\n"
      "#include \"gdi/font_baked.h\"\n\nnamespace w16::gdi {\nnamespace {\n\n";
  for (size_t f = 0; f < faces.size(); ++f) out += FaceSource(faces[f], f);
  out += "}  // namespace\n\nconst BakedFace kBakedFaces[] = {\n";
  for (size_t f = 0; f < faces.size(); ++f) {
    const Face& face = faces[f];
    out += "    {\"" + face.file + "\", " + std::to_string(face.pixelSize) + ", " +
           std::to_string(face.font->ascent()) + ", " + std::to_string(face.font->descent()) +
           ", kGlyphs" + std::to_string(f) + ", kBits" + std::to_string(f) + "},\n";
  }
  if (faces.empty()) out += "    {\"\", 0, 0, 0, nullptr, nullptr},\n";
  out += "};\nconst int kBakedFaceCount = " + std::to_string(faces.size()) +
         ";\n\n}  // namespace w16::gdi\n";

  std::string temp = std::string(argv[1]) + ".part";
  FILE* file = std::fopen(temp.c_str(), "w");
  bool ok = file && std::fwrite(out.data(), 1, out.size(), file) == out.size();
  if (file) ok = std::fclose(file) == 0 && ok;
  if (!ok || std::rename(temp.c_str(), argv[1]) != 0) {
    std::fprintf(stderr, "bake_font: cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("bake_font: %zu faces into %s\n", faces.size(), argv[1]);
  return 0;
}
