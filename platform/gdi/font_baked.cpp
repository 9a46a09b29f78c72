// Font files, as the build that baked the faces read them: a file and size
// it baked gives its glyphs, anything else is a file that cannot be read.
#include <cstring>

#include "gdi/font.h"
#include "gdi/font_baked.h"

namespace w16::gdi {

namespace {

class BakedFont final : public Font {
 public:
  explicit BakedFont(const BakedFace& face) : face_(face) {
    ascent_ = face.ascent;
    descent_ = face.descent;
  }

 protected:
  bool Render(uint8_t ch, Glyph* out) override {
    const BakedGlyph& g = face_.glyphs[ch];
    out->advance = g.advance;
    out->left = g.left;
    out->top = g.top;
    out->width = g.width;
    out->height = g.height;
    out->ink.assign(size_t(g.width) * g.height, 0);
    for (size_t i = 0; i < out->ink.size(); ++i) {
      uint32_t bit = g.bit + static_cast<uint32_t>(i);
      out->ink[i] = (face_.bits[bit / 8] >> (7 - bit % 8)) & 1;
    }
    return true;
  }

 private:
  const BakedFace& face_;
};

}  // namespace

std::unique_ptr<Font> MakeFileFont(const std::string& path, int pixelSize) {
  for (int i = 0; i < kBakedFaceCount; ++i) {
    const BakedFace& face = kBakedFaces[i];
    if (face.pixelSize == pixelSize && path == face.file) return std::make_unique<BakedFont>(face);
  }
  return nullptr;
}

}  // namespace w16::gdi
