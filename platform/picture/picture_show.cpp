/*
 * Puts a picture on the screen at its top-left corner, either as packed 32-bit pixels or, at depth
 * 8, by choosing palette colours and dithering. The depth 8 work can be done in one go against the
 * live screen, or split: PreparePaletted computes colours and slot numbers without a screen, and
 * ShowPaletted later installs them if the screen still matches. Both ways share ShownPart,
 * ChooseColours and SetFreeSlots, and both set the palette before writing pixels and mark the area
 * dirty last.
 */
#include "picture/picture_show.h"

#include <algorithm>
#include <cstring>

namespace w16 {
namespace {

constexpr int kFirstFreeSlot = 10;
// Slots 10 to 245; the other 20 of the 256 hold the static colours.
constexpr int kFreeSlots = 236;

void ShowTrueColour(const RgbImage& picture, int width, int height, Surface& surface) {
  for (int y = 0; y < height; ++y) {
    uint32_t* row = surface.row32(y);
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = picture.pixel(x, y);
      // Red ends up in bits 16-23, green in 8-15 and blue in 0-7: bytes 12 34 56 (hex) become
      // 0x123456.
      row[x] = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
  }
}

// The part of the picture that shows, rows contiguous: colours are chosen
// for it alone, so a clipped picture spends no slots on pixels nobody sees.
const uint8_t* ShownPart(const RgbImage& picture, int width, int height,
                         std::vector<uint8_t>* copy) {
  // At full size the picture's own bytes serve and copy stays empty. Otherwise the result points
  // into copy, so both picture and copy must outlive it. An 800 x 600 picture on a 640 x 480
  // screen is packed into 640 * 480 * 3 = 921600 bytes.
  if (width == picture.width && height == picture.height) return picture.rgb.data();
  copy->resize(size_t(width) * height * 3);
  for (int y = 0; y < height; ++y)
    std::copy_n(picture.pixel(0, y), size_t(width) * 3, copy->data() + size_t(y) * width * 3);
  return copy->data();
}

// Colours for the free slots, and the whole palette with them in place.
std::vector<PaletteColour> ChooseColours(const uint8_t* rgb, int width, int height,
                                         std::array<PaletteColour, kFreeSlots>* freeSlots) {
  std::vector<PaletteColour> chosen = ReducePalette(rgb, size_t(width) * height, kFreeSlots);
  freeSlots->fill(PaletteColour{});
  // The reduction may yield fewer colours than there are slots; the rest keep the default colour
  // set by the fill.
  std::copy_n(chosen.begin(), std::min<size_t>(chosen.size(), kFreeSlots), freeSlots->begin());
  std::vector<PaletteColour> all(256);
  // Positions in this list are slot numbers, so the dither's results can be used as pixels
  // unchanged.
  for (int i = 0; i < 20; ++i) {
    const PALETTEENTRY& e = kStaticColours[size_t(i)];
    all[size_t(StaticColourSlot(i))] = PaletteColour{e.peRed, e.peGreen, e.peBlue};
  }
  std::copy(freeSlots->begin(), freeSlots->end(), all.begin() + kFirstFreeSlot);
  return all;
}

void SetFreeSlots(const std::array<PaletteColour, kFreeSlots>& freeSlots, Screen& screen) {
  auto& system = screen.systemPalette();
  for (int i = 0; i < kFreeSlots; ++i) {
    const PaletteColour& c = freeSlots[size_t(i)];
    system[size_t(kFirstFreeSlot + i)] = PALETTEENTRY{c.r, c.g, c.b, 0};
  }
  // Told once, after the whole range is written, not for each slot.
  screen.PaletteChanged();
}

// Pixels prepared in advance were dithered against kStaticColours, so they are right only while
// the screen's static slots still hold those colours. The flags of an entry are not compared.
bool StaticColoursAreDefault(const Screen& screen) {
  for (int i = 0; i < 20; ++i) {
    const PALETTEENTRY& now = screen.systemPalette()[size_t(StaticColourSlot(i))];
    const PALETTEENTRY& was = kStaticColours[size_t(i)];
    if (now.peRed != was.peRed || now.peGreen != was.peGreen || now.peBlue != was.peBlue)
      return false;
  }
  return true;
}

void ShowPalettedDirectly(const RgbImage& picture, int width, int height, Screen& screen) {
  std::vector<uint8_t> copy;
  const uint8_t* rgb = ShownPart(picture, width, height, &copy);
  std::array<PaletteColour, kFreeSlots> freeSlots;
  std::vector<PaletteColour> all = ChooseColours(rgb, width, height, &freeSlots);
  // ChooseColours filled in the defaults; the dither must match against what these slots really
  // show.
  for (int i = 0; i < 20; ++i) {  // the screen's own static colours, should they differ
    const PALETTEENTRY& e = screen.systemPalette()[size_t(StaticColourSlot(i))];
    all[size_t(StaticColourSlot(i))] = PaletteColour{e.peRed, e.peGreen, e.peBlue};
  }
  SetFreeSlots(freeSlots, screen);
  Surface& surface = screen.surface();
  // Written straight into the surface, whose rows are stride bytes apart, which may differ from
  // width.
  DitherToPalette(rgb, width, height, all, surface.row8(0), surface.stride());
}

}  // namespace

void ShowPictureOnScreen(const RgbImage& picture, Screen& screen) {
  if (screen.surface().empty() || picture.empty()) return;
  // Too few bytes for the stated size would make the row copies and pixel reads run past the end.
  if (picture.rgb.size() < size_t(picture.width) * picture.height * 3) return;
  int width = std::min(picture.width, screen.width());
  int height = std::min(picture.height, screen.height());
  if (screen.depth() == 8) {
    ShowPalettedDirectly(picture, width, height, screen);
  } else {
    ShowTrueColour(picture, width, height, screen.surface());
  }
  screen.MarkDirty(0, 0, width, height);
}

PalettedPicture PreparePaletted(const RgbImage& picture, int width, int height) {
  PalettedPicture out;
  out.screenWidth = width;
  out.screenHeight = height;
  // On these early returns slots stays null, which ShowPaletted takes as nothing to show.
  if (picture.empty() || width <= 0 || height <= 0) return out;
  if (picture.rgb.size() < size_t(picture.width) * picture.height * 3) return out;
  out.width = std::min(picture.width, width);
  out.height = std::min(picture.height, height);
  std::vector<uint8_t> copy;
  const uint8_t* rgb = ShownPart(picture, out.width, out.height, &copy);
  std::vector<PaletteColour> all = ChooseColours(rgb, out.width, out.height, &out.freeSlots);
  out.slots.reset(new uint8_t[size_t(out.width) * out.height]);
  // Rows are packed here, width bytes apart, unlike those of a surface.
  DitherToPalette(rgb, out.width, out.height, all, out.slots.get(), out.width);
  return out;
}

bool ShowPaletted(const PalettedPicture& picture, Screen& screen) {
  // Every check comes before the palette is touched, so a false return leaves the screen as it was
  // and the caller can still use ShowPictureOnScreen.
  if (screen.depth() != 8 || screen.surface().empty() || !picture.slots) return false;
  if (picture.screenWidth != screen.width() || picture.screenHeight != screen.height())
    return false;
  if (!StaticColoursAreDefault(screen)) return false;
  SetFreeSlots(picture.freeSlots, screen);
  Surface& surface = screen.surface();
  // Copied row by row because the surface's rows need not be packed as the picture's are.
  for (int y = 0; y < picture.height; ++y) {
    std::memcpy(surface.row8(y), picture.slots.get() + size_t(y) * picture.width,
                size_t(picture.width));
  }
  screen.MarkDirty(0, 0, picture.width, picture.height);
  return true;
}

}  // namespace w16
