// What every control draws with: w16's system colours, lines, frames,
// the dotted focus rectangle and control text, grey and etched when the
// control is disabled.
#pragma once

#include "w16/w16.h"

namespace w16::user {

namespace ui {
constexpr COLORREF kFace = RGB(192, 192, 192);
constexpr COLORREF kShadow = RGB(128, 128, 128);
constexpr COLORREF kHighlight = RGB(255, 255, 255);
constexpr COLORREF kFrame = RGB(0, 0, 0);
constexpr COLORREF kWindow = RGB(255, 255, 255);
constexpr COLORREF kText = RGB(0, 0, 0);
constexpr COLORREF kGreyText = RGB(128, 128, 128);
constexpr COLORREF kSelection = RGB(0, 0, 128);
constexpr COLORREF kSelectionText = RGB(255, 255, 255);
constexpr COLORREF kActiveCaption = RGB(0, 0, 128);
constexpr COLORREF kInactiveCaption = RGB(255, 255, 255);
}  // namespace ui

void FillColour(HDC hdc, const RECT& r, COLORREF colour);
void HLine(HDC hdc, int left, int right, int y, COLORREF colour);  // right exclusive
void VLine(HDC hdc, int x, int top, int bottom, COLORREF colour);  // bottom exclusive
void FrameColour(HDC hdc, const RECT& r, COLORREF colour, int thickness = 1);
// Every other pixel of the rectangle's edge, starting at its corner.
void DrawFocusDots(HDC hdc, const RECT& r);
RECT Inflate(RECT r, int dx, int dy);

// The font a control draws with: its dialog's font, else the 8-point face.
HFONT ControlFont(HWND control);
// Selects the control's font into the context, with transparent text.
void PrepareText(HWND control, HDC hdc);
// DrawText in the colour, or etched (white below right, grey above) when the
// control is disabled. Returns the text's height.
int DrawLabel(HDC hdc, const char* text, RECT r, UINT format, bool enabled,
              COLORREF colour = ui::kText);
// The rectangle the text takes when drawn into r with this format.
RECT MeasureLabel(HDC hdc, const char* text, RECT r, UINT format);

}  // namespace w16::user
