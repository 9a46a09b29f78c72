// The saver window: settings read when it is made, the screen cleared to
// black, and the square moved on every tick of the timer.
#include "savers/bounce/bounce.h"

LRESULT SCREENSAVERPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      LoadSaverStrings();
      ReadSaverSettings();
      ApplySaverOptions();  // the command line's settings, for this run only
      StartBounce(hwnd);
      BounceState.timer = SetTimer(hwnd, SAVER_TIMER_ID, BOUNCE_TICK_MS, nullptr);
      break;
    case WM_DESTROY:
      if (BounceState.timer) KillTimer(hwnd, SAVER_TIMER_ID);
      break;
    case WM_ERASEBKGND: {
      RECT client;
      GetClientRect(hwnd, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client,
               static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      return 1;
    }
    case WM_TIMER:
      MoveBounce(hwnd);
      return 0;
    default:
      break;
  }
  return SaverDefaultProc(hwnd, message, wParam, lParam);
}
