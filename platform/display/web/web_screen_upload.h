// What a page that draws the screen itself (with WebGL) is sent: the
// screen's own pixels, unconverted, over the rectangle that changed, and at
// depth 8 the system palette as RGBA bytes whenever a colour moved. The
// page looks each pixel up in the palette as it draws, so a palette step
// costs one 1 KB table and no pixel is sent again.
//
// As for the canvas image, Note gathers what each frame changed and Take
// says what to send when the page can show it.
#pragma once

#include <array>
#include <cstdint>

#include "core/screen.h"

namespace w16::web {

// A canvas reads R, G, B, A bytes; on a little-endian machine (WebAssembly
// is one) that is the word A<<24 | B<<16 | G<<8 | R.
inline uint32_t RgbaOf(uint32_t rgb) {
  return 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

class ScreenUpload {
 public:
  struct Changes {
    DirtyRect pixels;                   // the screen's pixels to send again
    const uint32_t* palette = nullptr;  // 256 RGBA words when they moved
    bool empty() const { return pixels.empty() && palette == nullptr; }
  };

  // Adds what the screen's change record holds; the caller then clears it.
  void Note(const Screen& screen);
  // What changed since the last Take: all of the screen after a new size
  // or depth (and the palette then at depth 8).
  Changes Take(const Screen& screen);

 private:
  DirtyRect pending_;
  int width_ = 0, height_ = 0, depth_ = 0;
  std::array<uint32_t, 256> palette_{};
  uint64_t paletteVersion_ = 0;
};

}  // namespace w16::web
