/*
 * Copies the screen's surface into packed RGB bytes, row by row from the top. A screen with an
 * empty surface gives an empty picture.
 */
#include "picture/snapshot.h"

#include <array>

namespace w16 {

RgbImage CaptureScreen(const Screen& screen) {
  RgbImage out;
  if (screen.surface().empty()) return out;
  out.width = screen.width();
  out.height = screen.height();
  out.rgb.resize(size_t(out.width) * out.height * 3);
  const Surface& s = screen.surface();

  // Each slot's colour is looked up once here, not again for every pixel; at other depths the
  // table goes unused.
  std::array<uint32_t, 256> colours{};
  if (s.depth() == 8) {
    for (uint32_t i = 0; i < 256; ++i) colours[i] = screen.ColourOf(i);
  }
  uint8_t* dst = out.rgb.data();
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x, dst += 3) {
      uint32_t c = s.depth() == 8 ? colours[s.row8(y)[x]] : (s.row32(y)[x] & 0xFFFFFF);
      dst[0] = uint8_t(c >> 16);
      dst[1] = uint8_t(c >> 8);
      dst[2] = uint8_t(c);
    }
  }
  return out;
}

}  // namespace w16
