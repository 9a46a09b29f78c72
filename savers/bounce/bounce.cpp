// The square's motion, kept inside the window's client area (the preview
// window is smaller than the screen).
#include "savers/bounce/bounce.h"

BOUNCESTATE BounceState;

namespace {

// One coordinate's step within 0 .. room: a step that would cross an end
// stops on it and turns round. Returns whether it turned. Without room (the
// square as large as the window that way) the square stays at 0.
bool Step(int16_t& pos, int16_t& step, int room) {
  if (room <= 0) {
    pos = 0;
    return false;
  }
  const int next = pos + step;
  if (next >= 0 && next <= room) {
    pos = static_cast<int16_t>(next);
    return false;
  }
  pos = static_cast<int16_t>(next < 0 ? 0 : room);
  step = static_cast<int16_t>(-step);
  return true;
}

void Paint(HWND hwnd, COLORREF colour) {
  RECT r = {BounceState.x, BounceState.y, static_cast<int16_t>(BounceState.x + BounceSettings.size),
            static_cast<int16_t>(BounceState.y + BounceSettings.size)};
  HDC dc = GetDC(hwnd);
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
  ReleaseDC(hwnd, dc);
}

}  // namespace

COLORREF BounceColour(int16_t bounces) {
  static constexpr COLORREF kColours[] = {RGB(255, 255, 0), RGB(0, 255, 255), RGB(255, 0, 255),
                                          RGB(255, 128, 0), RGB(0, 255, 0)};
  constexpr int kCount = sizeof kColours / sizeof kColours[0];
  return kColours[((bounces % kCount) + kCount) % kCount];
}

void StartBounce(HWND hwnd) {
  RECT client;
  GetClientRect(hwnd, &client);
  const int size = BounceSettings.size;
  BounceState.x = static_cast<int16_t>(client.right > size ? (client.right - size) / 2 : 0);
  BounceState.y = static_cast<int16_t>(client.bottom > size ? (client.bottom - size) / 2 : 0);
  BounceState.stepX = static_cast<int16_t>(BounceSettings.speed);
  BounceState.stepY = static_cast<int16_t>(BounceSettings.speed);
  BounceState.colour = 0;
}

void MoveBounce(HWND hwnd) {
  RECT client;
  GetClientRect(hwnd, &client);
  if (!BounceSettings.trail) Paint(hwnd, RGB(0, 0, 0));
  const int size = BounceSettings.size;
  const bool turnedX = Step(BounceState.x, BounceState.stepX, client.right - size);
  const bool turnedY = Step(BounceState.y, BounceState.stepY, client.bottom - size);
  if (turnedX || turnedY) BounceState.colour = static_cast<int16_t>(BounceState.colour + 1);
  Paint(hwnd, BounceColour(BounceState.colour));
}
