/*
 * Clips a picture to the screen and writes it into the surface, directly as RGB or, at depth 8,
 * through the palette. The paletted path must fill the free slots before it dithers, because the
 * dither matches against the palette as it then stands. The drawn area is marked dirty last, on
 * either path.
 */
#include "display/picture_show.h"

#include <algorithm>

#include "display/palette_reduce.h"

namespace w16 {
namespace {

constexpr int kFirstFreeSlot = 10;
constexpr int kFreeSlots = 236;

void ShowTrueColour(const RgbImage& picture, int width, int height, Surface& surface) {
  for (int y = 0; y < height; ++y) {
    uint32_t* row = surface.row32(y);
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = picture.pixel(x, y);
      row[x] = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
  }
}

void ShowPaletted(const RgbImage& picture, int width, int height, Screen& screen) {
  // Colours are chosen for the part that shows, so a clipped picture does not
  // spend slots on pixels nobody sees.
  RgbImage shown;
  const RgbImage* source = &picture;
  if (width != picture.width || height != picture.height) {
    shown.width = width;
    shown.height = height;
    // The calls below expect rows packed at exactly width pixels, so a narrower part cannot be
    // read in place.
    shown.rgb.resize(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y) std::copy_n(picture.pixel(0, y), size_t(width) * 3, shown.pixel(0, y));
    source = &shown;
  }
  std::vector<PaletteColour> chosen = ReducePalette(source->rgb.data(), size_t(width) * height, kFreeSlots);

  auto& system = screen.systemPalette();
  for (int i = 0; i < kFreeSlots; ++i) {
    // Slots the picture does not need turn black, replacing whatever colours they held.
    PaletteColour c = i < int(chosen.size()) ? chosen[size_t(i)] : PaletteColour{};
    system[size_t(kFirstFreeSlot + i)] = PALETTEENTRY{c.r, c.g, c.b, 0};
  }
  screen.PaletteChanged();

  std::vector<PaletteColour> all;
  // Copied in slot order, so the index the dither writes is the slot number itself.
  for (const PALETTEENTRY& e : system) all.push_back(PaletteColour{e.peRed, e.peGreen, e.peBlue});
  Surface& surface = screen.surface();
  DitherToPalette(source->rgb.data(), width, height, all, surface.row8(0), surface.stride());
}

}  // namespace

void ShowPictureOnScreen(const RgbImage& picture, Screen& screen) {
  if (screen.surface().empty() || picture.empty()) return;
  // A pixel buffer too short for its stated size draws nothing.
  if (picture.rgb.size() < size_t(picture.width) * picture.height * 3) return;
  int width = std::min(picture.width, screen.width());
  int height = std::min(picture.height, screen.height());
  if (screen.depth() == 8) {
    ShowPaletted(picture, width, height, screen);
  } else {
    ShowTrueColour(picture, width, height, screen.surface());
  }
  screen.MarkDirty(0, 0, width, height);
}

}  // namespace w16
