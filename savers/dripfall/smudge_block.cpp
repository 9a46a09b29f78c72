// The smudge block: an invisible block that travels diagonally, bouncing off
// the screen's edges, and at each step lifts the picture under it and lays
// it down one pixel further along, dragging the picture behind it.
//
// A block of zero or negative size gets no bitmap, so its ticks draw nothing
// and it never moves. A block as large as the screen or larger is not
// refused: the bounce tests keep it swinging between the few positions
// around 0, so it smears the picture back and forth in place. Lifts may
// reach past the screen's edges; those bitmap pixels then keep what they
// held (see BitBlt), and are laid back on the screen one pixel along.
// speed is at most 32767, so even the largest setting ends its tick.
#include "savers/dripfall/dripfall.h"

namespace {

// Turns a step at the edges. Both tests run; when both hold, +1 wins.
void Bounce(int16_t position, int16_t limit, int16_t& step) {
  if (position > limit) step = -1;
  if (position < 0) step = +1;
}

int16_t Jitter() { return static_cast<int16_t>(w16crt::rand() % 4 - 2); }

}  // namespace

void DrawSmudgeBlock(HWND hwnd) {
  DRIPFALLSTATE& s = DripfallState;
  const DRIPFALLSETTINGS& settings = DripfallSettings;
  const int16_t width = settings.blockWidth;
  const int16_t height = settings.blockHeight;

  HDC screen = GetDC(hwnd);
  HBITMAP block = CreateCompatibleBitmap(screen, width, height);
  if (block) {
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ previous = SelectObject(memory, block);
    const int16_t rightLimit = static_cast<int16_t>(s.screenWidth - width - 1);
    const int16_t bottomLimit = static_cast<int16_t>(s.screenHeight - height - 1);

    for (int i = 0; i < settings.speed; ++i) {
      Bounce(s.blockX, rightLimit, s.stepX);
      Bounce(s.blockY, bottomLimit, s.stepY);
      BitBlt(memory, 0, 0, width, height, screen, s.blockX, s.blockY, SRCCOPY);
      s.blockX = static_cast<int16_t>(s.blockX + s.stepX);
      s.blockY = static_cast<int16_t>(s.blockY + s.stepY);
      int16_t jitterX = 0;
      int16_t jitterY = 0;
      if (settings.wobble) {
        jitterX = Jitter();
        jitterY = Jitter();
      }
      BitBlt(screen, static_cast<int16_t>(s.blockX + jitterX),
             static_cast<int16_t>(s.blockY + jitterY), width, height, memory, 0, 0, SRCCOPY);
      s.blockX = static_cast<int16_t>(s.blockX + s.stepX);
      s.blockY = static_cast<int16_t>(s.blockY + s.stepY);
    }

    SelectObject(memory, previous);
    DeleteObject(block);
    DeleteDC(memory);
  }
  ReleaseDC(hwnd, screen);
}
