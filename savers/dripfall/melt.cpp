// The melt: each tick rotates one random vertical strip of the screen down
// by one pixel, the strip's bottom row coming back at the top.
//
// The first draw is taken modulo (screenWidth - 50), the second modulo
// screenWidth, so the rightmost column is never in a strip. On a screen 50
// pixels wide or narrower the first draw has no range to fall in: it is still
// made, so the generator's sequence stays the same, and counts as 0. The
// strip then runs from column 0 to the second draw and still never reaches
// the rightmost column.
#include "savers/dripfall/dripfall.h"

void DrawMelt(HWND hwnd) {
  const int16_t screenWidth = DripfallState.screenWidth;
  const int16_t screenHeight = DripfallState.screenHeight;

  HDC screen = GetDC(hwnd);
  const int16_t firstRange = static_cast<int16_t>(screenWidth - 50);
  const int16_t first = w16crt::rand();
  const int16_t a = firstRange > 0 ? static_cast<int16_t>(first % firstRange) : int16_t{0};
  const int16_t second = w16crt::rand();
  const int16_t b = screenWidth > 0 ? static_cast<int16_t>(second % screenWidth) : int16_t{0};
  const int16_t stripLeft = a < b ? a : b;
  const int16_t stripRight = a < b ? b : a;
  const int16_t stripWidth = static_cast<int16_t>(stripRight - stripLeft);

  HBITMAP strip = CreateCompatibleBitmap(screen, stripWidth, screenHeight);
  if (strip) {
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ previous = SelectObject(memory, strip);
    BitBlt(memory, 0, 0, stripWidth, screenHeight, screen, stripLeft, 0, SRCCOPY);
    BitBlt(screen, stripLeft, 1, stripWidth, screenHeight, memory, 0, 0, SRCCOPY);
    // Only the strip's bottom row lands on the screen, in row 0.
    BitBlt(screen, stripLeft, static_cast<int16_t>(1 - screenHeight), stripWidth, screenHeight,
           memory, 0, 0, SRCCOPY);
    SelectObject(memory, previous);
    DeleteObject(strip);
    DeleteDC(memory);
  }
  ReleaseDC(hwnd, screen);
}
