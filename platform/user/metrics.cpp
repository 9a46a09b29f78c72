/*
 * Answers system metric queries: the screen size is read from the current screen at each call,
 * frame, caption and icon sizes are fixed pixel counts, and an index without a case gives 0.
 */
#include "core/screen.h"
#include "kernel/module.h"
#include "w16/user.h"

int16_t GetSystemMetrics(int16_t index) {
  const w16::Screen& screen = w16::TheScreen();
  switch (index) {
    case SM_CXSCREEN:
      return static_cast<int16_t>(screen.width());
    case SM_CYSCREEN:
      return static_cast<int16_t>(screen.height());
    case SM_CYCAPTION:
      return 20;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
      return 4;
    case SM_CXICON:
    case SM_CYICON:
      return 32;
    case SM_PENWINDOWS:
      return static_cast<int16_t>(w16::kernel::PenWindowsModule());
    default:
      return 0;
  }
}
