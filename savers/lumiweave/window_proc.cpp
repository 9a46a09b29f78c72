// The saver window's procedure: the cluster, the palette and the timer live
// from creation to destruction; every tick draws; the background is black.
#include "host/host.h"
#include "savers/lumiweave/lumiweave.h"

LRESULT SCREENSAVERPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LUMIWEAVESTATE& s = LumiweaveState;
  switch (message) {
    case WM_CREATE:
      StartCluster();
      BuildLumiweavePalette();
      s.paletteOffset = 3.0;
      LoadSaverStrings();
      ReadLumiweaveSettings();
      ApplySaverOptions();  // the command line's settings, for this run only
      // A Speed of 0 goes to the timer as it is.
      s.timerHandle = SetTimer(hwnd, SAVER_TIMER_ID, s.Speed, nullptr);
      break;
    case WM_DESTROY:
      if (s.paletteHandle) DeleteObject(s.paletteHandle);
      s.paletteHandle = 0;
      if (s.timerHandle) KillTimer(hwnd, SAVER_TIMER_ID);
      s.timerHandle = 0;
      break;
    case WM_ERASEBKGND: {
      RECT rect;
      GetClientRect(hwnd, &rect);
      FillRect(static_cast<HDC>(wParam), &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      return 0;
    }
    case WM_TIMER:
      LumiweaveTick(hwnd);
      break;
  }
  return SaverDefaultProc(hwnd, message, wParam, lParam);
}
