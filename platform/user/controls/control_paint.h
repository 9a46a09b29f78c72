// How the controls look: drawn in the old desktop's style.
#pragma once

#include "w16/windows.h"

namespace w16::user {

void PaintButton(HWND hwnd, HDC hdc);
void PaintStatic(HWND hwnd, HDC hdc);
void PaintEdit(HWND hwnd, HDC hdc);

}  // namespace w16::user
