// The melt: each tick rotates one random vertical strip of the screen down
// by one pixel, the strip's bottom row coming back at the top.
//
// The first draw is taken modulo (screenWidth - 50), so the rightmost column
// is never in a strip. On a screen 50 pixels wide that divisor is 0 and the
// draw counts as 0; on a narrower one the remainder stays below
// 50 - screenWidth, so either way the strip lies inside the screen and both
// draws are still made.
#include "savers/dripfall/dripfall.h"

void DrawMelt(HWND hwnd) {
  const int16_t screenWidth = DripfallState.screenWidth;
  const int16_t screenHeight = DripfallState.screenHeight;

  HDC screen = GetDC(hwnd);
  const int16_t a = Remainder16(w16crt::rand(), static_cast<int16_t>(screenWidth - 50));
  const int16_t b = Remainder16(w16crt::rand(), screenWidth);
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
