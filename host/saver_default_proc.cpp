// The saver window's default handling: the hidden cursor, the swallowed
// system commands, and the wake-up step on a key, a click or enough movement.
#include <cstdlib>

#include "host/host.h"
#include "password/password.h"

namespace {

LRESULT WakeUp(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (PasswordPromptOpen == 1) return 0;
  PasswordPromptOpen = 1;
  if (AskForPassword(SaverWindow)) {
    PostMessage(hwnd, WM_CLOSE, 0, 0);
  } else {
    PasswordPromptOpen = 0;
    SetFocus(hwnd);
    if (message == WM_MOUSEMOVE) CursorCaptured = 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT MovementTest(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (CursorCaptured == 0) {
    GetCursorPos(&FirstCursorPos);
    CursorCaptured = 1;
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  POINT now;
  GetCursorPos(&now);
  int16_t dx = static_cast<int16_t>(now.x - FirstCursorPos.x);
  int16_t dy = static_cast<int16_t>(now.y - FirstCursorPos.y);
  int16_t distance = static_cast<int16_t>(std::abs(dx) + std::abs(dy));
  if (distance > 3) return WakeUp(hwnd, message, wParam, lParam);
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// Moves the cursor one pixel up and to the right, or to the left when the
// first move was blocked on both axes (the bottom-right corner).
void NudgeCursor() {
  POINT at;
  GetCursorPos(&at);
  SetCursorPos(static_cast<int16_t>(at.x + 1), static_cast<int16_t>(at.y + 1));
  POINT back;
  GetCursorPos(&back);
  int16_t targetX = static_cast<int16_t>(at.x + 1);
  if (back.x != at.x + 1 && back.y != at.y + 1) targetX = static_cast<int16_t>(at.x - 1);
  SetCursorPos(targetX, static_cast<int16_t>(at.y - 1));
}

}  // namespace

LRESULT SaverDefaultProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
      PostQuitMessage(0);
      break;
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
      if (wParam == 0) return MovementTest(hwnd, message, wParam, lParam);
      break;
    case WM_SETCURSOR:
      SetCursor(0);
      break;
    case WM_NCACTIVATE:
      if (wParam == 0 && PasswordPromptOpen != 1) return 0;
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      return WakeUp(hwnd, message, wParam, lParam);
    case WM_SYSCOMMAND:
      if (wParam == SC_SCREENSAVE || wParam == SC_CLOSE) return 0;
      break;
    case WM_MOUSEMOVE:
      return MovementTest(hwnd, message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      NudgeCursor();
      return WakeUp(hwnd, message, wParam, lParam);
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

BOOL AskForPassword(HWND hwnd) {
  HINSTANCE instance = static_cast<HINSTANCE>(GetWindowWord(hwnd, GWW_HINSTANCE));
  if (GetPrivateProfileInt(SaverSectionName, PWProtectedKeyName, 0, ProfileFileName) == 0) return 1;
  DLGPROC prompt = MakeProcInstance(DLGGETPASSWORD, instance);
  if (!prompt) return 0;
  int16_t result = DialogBox(instance, MAKEINTRESOURCE(DLG_GET_PASSWORD), hwnd, prompt);
  FreeProcInstance(prompt);
  // A prompt that could not be created (-1) counts as refused.
  return result > 0 ? static_cast<BOOL>(result) : 0;
}
