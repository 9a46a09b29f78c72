// The Dripfall saver window. It paints no background, so the picture that
// was on the screen when it appeared stays and is what the effects work on;
// every 100 ms tick runs exactly one effect.
#include "host/host.h"
#include "savers/dripfall/dripfall.h"

namespace {

// The 16-bit truncating remainder of a draw. A zero divisor, which a block
// exactly as wide or as high as the screen gives, yields 0 instead of a
// fault; the draw has been made all the same, so the generator's sequence
// does not depend on the sizes. A larger block gives a negative divisor and
// the language's rule: a position from 0 up to the excess less one, which
// the smudge block's bounce then handles like any other.
int16_t Remainder16(int16_t value, int16_t divisor) {
  return divisor == 0 ? int16_t{0} : static_cast<int16_t>(value % divisor);
}

// A rare effect is tried on about one tick in 500. The number is drawn
// before the setting is looked at, so a switched-off effect still uses up
// its draw and the sequence stays the same whatever is switched on.
bool RareEffectDrawn(int16_t enabled) {
  const int16_t r = static_cast<int16_t>(w16crt::rand() % 500);
  return r == 499 && enabled;
}

// Places the block at random; the first draw of the run is horizontal.
void PlaceBlock() {
  DRIPFALLSTATE& s = DripfallState;
  s.blockX = Remainder16(w16crt::rand(),
                         static_cast<int16_t>(s.screenWidth - DripfallSettings.blockWidth));
  s.stepX = +1;
  s.blockY = Remainder16(w16crt::rand(),
                         static_cast<int16_t>(s.screenHeight - DripfallSettings.blockHeight));
  s.stepY = +1;
}

void OnCreate(HWND hwnd) {
  w16crt::srand(static_cast<uint16_t>(w16crt::time(nullptr)));
  ReadScreenSize();
  DripfallState.tickCount = 0;
  LoadSaverStrings();
  ReadDripfallSettings();
  ApplySaverOptions();  // the command line's settings, for this run only
  PlaceBlock();
  DripfallState.timerStarted =
      static_cast<int16_t>(SetTimer(hwnd, SAVER_TIMER_ID, DRIPFALL_TICK_MS, nullptr));
}

// One tick. The melt phase is the first screenHeight / 2 ticks; the count
// stops at 32767 instead of wrapping, so a long run never melts again.
void OnTimer(HWND hwnd) {
  const int16_t meltTicks = static_cast<int16_t>(DripfallState.screenHeight / 2);
  const int16_t tick = DripfallState.tickCount;
  if (DripfallState.tickCount < INT16_MAX) ++DripfallState.tickCount;

  if (tick < meltTicks && DripfallSettings.melt) {
    DrawMelt(hwnd);
  } else if (RareEffectDrawn(DripfallSettings.verticalSplit)) {
    DrawVerticalSplit(hwnd);
  } else if (RareEffectDrawn(DripfallSettings.horizontalSplit)) {
    DrawHorizontalSplit(hwnd);
  } else if (RareEffectDrawn(DripfallSettings.quarter)) {
    DrawQuarter(hwnd);
  } else {
    DrawSmudgeBlock(hwnd);
  }
}

}  // namespace

LRESULT SCREENSAVERPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      OnCreate(hwnd);
      break;
    case WM_DESTROY:
      if (DripfallState.timerStarted) KillTimer(hwnd, SAVER_TIMER_ID);
      break;
    case WM_ERASEBKGND: {
      RECT client;
      GetClientRect(hwnd, &client);
      FillRect(static_cast<HDC>(wParam), &client, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
      return 0;
    }
    case WM_TIMER:
      OnTimer(hwnd);
      break;
  }
  return SaverDefaultProc(hwnd, message, wParam, lParam);
}
