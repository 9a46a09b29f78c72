// The arrow control: a spin button that the host carries for the control
// panel. Neither saver registers or uses it, so it only takes the default
// handling.
#include "host/host.h"

LRESULT ARROWCONTROLPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}
