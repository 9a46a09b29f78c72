// Putting a desktop picture on the screen.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/screen.h"
#include "picture/palette_reduce.h"
#include "picture/picture.h"

namespace w16 {

// Draws a picture of the screen's size (a smaller or larger one is clipped to
// the top-left). Depth 8: the free system palette slots 10-245 get colours
// chosen for the picture, the static slots stay, and the picture is dithered
// onto all 256 slots.
void ShowPictureOnScreen(const RgbImage& picture, Screen& screen);

// The depth 8 form of a picture for a screen of width x height whose static
// colours are the defaults: the colours of the free slots, and the picture's
// pixels (clipped as above) as slot numbers. It needs no screen, so it can
// be worked out while the screen is being set up.
struct PalettedPicture {
  int screenWidth = 0, screenHeight = 0;  // the screen it is for
  int width = 0, height = 0;              // the part that shows
  std::array<PaletteColour, 236> freeSlots{};
  // width x height, left unset until dithered: the threads that dither
  // then touch fresh memory first, at the same time.
  std::unique_ptr<uint8_t[]> slots;
};
PalettedPicture PreparePaletted(const RgbImage& picture, int width, int height);
// Shows it on a depth 8 screen of the size it was made for, as
// ShowPictureOnScreen would have; false, showing nothing, on another screen.
bool ShowPaletted(const PalettedPicture& picture, Screen& screen);

}  // namespace w16
