// The "BUTTON" class: push buttons, default push buttons, check boxes and
// group boxes share one window procedure and differ in how they look.
#pragma once

#include "user/window.h"

namespace w16::user {

constexpr LONG kButtonCheckMask = 0x0003;  // BM_GETCHECK's state
constexpr LONG kButtonPushed = 0x0004;     // held down by the mouse or Space

inline DWORD ButtonKind(const Window& w) { return w.style & 0x0F; }
inline bool IsPushButton(const Window& w) {
  return ButtonKind(w) == BS_PUSHBUTTON || ButtonKind(w) == BS_DEFPUSHBUTTON;
}
inline bool IsCheckBox(const Window& w) {
  return ButtonKind(w) == BS_CHECKBOX || ButtonKind(w) == BS_AUTOCHECKBOX;
}

struct ButtonLook {
  bool pushed = false;
  bool focused = false;
  bool enabled = true;
  bool asDefault = false;  // drawn with the thick border
  int check = 0;
};

ButtonLook LookOf(const Window& w);
void PaintPushButton(HWND hwnd, HDC hdc, const ButtonLook& look);
void PaintCheckBox(HWND hwnd, HDC hdc, const ButtonLook& look);
void PaintGroupBox(HWND hwnd, HDC hdc, const ButtonLook& look);

}  // namespace w16::user
