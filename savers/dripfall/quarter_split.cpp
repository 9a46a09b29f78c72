// The rare effects: each snapshots the whole screen and lays it back shrunk
// to half its width, half its height or both, some copies inverted. Every
// copy comes from the snapshot, never from an earlier copy of the same call.
// With an odd size the halves leave the last column or row uncovered.
#include <initializer_list>

#include "savers/dripfall/dripfall.h"

namespace {

struct ShrunkCopy {
  int16_t left, top, width, height;
  DWORD rop;
};

void LayShrunkCopies(HWND hwnd, std::initializer_list<ShrunkCopy> copies) {
  const int16_t screenWidth = DripfallState.screenWidth;
  const int16_t screenHeight = DripfallState.screenHeight;

  HDC screen = GetDC(hwnd);
  HBITMAP snapshot = CreateCompatibleBitmap(screen, screenWidth, screenHeight);
  if (snapshot) {
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ previous = SelectObject(memory, snapshot);
    BitBlt(memory, 0, 0, screenWidth, screenHeight, screen, 0, 0, SRCCOPY);
    for (const ShrunkCopy& c : copies) {
      StretchBlt(screen, c.left, c.top, c.width, c.height, memory, 0, 0, screenWidth, screenHeight,
                 c.rop);
    }
    SelectObject(memory, previous);
    DeleteObject(snapshot);
    DeleteDC(memory);
  }
  ReleaseDC(hwnd, screen);
}

int16_t HalfWidth() { return static_cast<int16_t>(DripfallState.screenWidth / 2); }
int16_t HalfHeight() { return static_cast<int16_t>(DripfallState.screenHeight / 2); }

}  // namespace

// Four half-size copies: normal at top-left and bottom-right, inverted at
// top-right and bottom-left.
void DrawQuarter(HWND hwnd) {
  const int16_t w = HalfWidth();
  const int16_t h = HalfHeight();
  LayShrunkCopies(hwnd, {{0, 0, w, h, SRCCOPY},
                         {w, 0, w, h, NOTSRCCOPY},
                         {0, h, w, h, NOTSRCCOPY},
                         {w, h, w, h, SRCCOPY}});
}

// Two copies squeezed to half height: normal above, inverted below.
void DrawVerticalSplit(HWND hwnd) {
  const int16_t w = DripfallState.screenWidth;
  const int16_t h = HalfHeight();
  LayShrunkCopies(hwnd, {{0, 0, w, h, SRCCOPY}, {0, h, w, h, NOTSRCCOPY}});
}

// Two copies squeezed to half width: normal on the left, inverted on the right.
void DrawHorizontalSplit(HWND hwnd) {
  const int16_t w = HalfWidth();
  const int16_t h = DripfallState.screenHeight;
  LayShrunkCopies(hwnd, {{0, 0, w, h, SRCCOPY}, {w, 0, w, h, NOTSRCCOPY}});
}
