// GDI: device contexts, bitmaps, block and stretch copies, brushes, pixels,
// palettes and text.
#pragma once

#include "w16/types.h"

// Raster operations
constexpr DWORD SRCCOPY = 0x00CC0020;
// The third byte is a truth table over pattern 0xF0, source 0xCC and destination 0xAA: here 0xCC |
// 0xAA = 0xEE, SRCAND has 0xCC & 0xAA = 0x88, and SRCINVERT 0xCC ^ 0xAA = 0x66.
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD DSTINVERT = 0x00550009;
// The byte 0xF0 is the pattern alone, so the result depends on the selected brush and needs no
// source.
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;  // what SetPixel and GetPixel return on failure

// Pen styles
constexpr int16_t PS_SOLID = 0;
constexpr int16_t PS_NULL = 5;

// Stretch modes
constexpr int16_t BLACKONWHITE = 1;  // shrinks combine pixels by AND (the default)
constexpr int16_t WHITEONBLACK = 2;  // by OR
constexpr int16_t COLORONCOLOR = 3;  // drop pixels

// Stock objects
constexpr int16_t WHITE_BRUSH = 0;
constexpr int16_t LTGRAY_BRUSH = 1;
constexpr int16_t GRAY_BRUSH = 2;
constexpr int16_t DKGRAY_BRUSH = 3;
constexpr int16_t BLACK_BRUSH = 4;
constexpr int16_t NULL_BRUSH = 5;
constexpr int16_t HOLLOW_BRUSH = NULL_BRUSH;
constexpr int16_t WHITE_PEN = 6;
constexpr int16_t BLACK_PEN = 7;
constexpr int16_t NULL_PEN = 8;
constexpr int16_t SYSTEM_FONT = 13;
constexpr int16_t DEFAULT_PALETTE = 15;

// Device capabilities
constexpr int16_t HORZRES = 8;
constexpr int16_t VERTRES = 10;
// Bits per plane: colour depth is this times PLANES, so 1 bit on 4 planes gives 16 colours.
constexpr int16_t BITSPIXEL = 12;
constexpr int16_t PLANES = 14;
constexpr int16_t NUMCOLORS = 24;
constexpr int16_t RASTERCAPS = 38;
constexpr int16_t SIZEPALETTE = 104;
constexpr int16_t NUMRESERVED = 106;
// A bit to test in the RASTERCAPS value; SIZEPALETTE and NUMRESERVED mean something only when it
// is set.
constexpr int16_t RC_PALETTE = 0x0100;

// Palette entry flags
constexpr BYTE PC_RESERVED = 0x01;
// The entry's low word is then a hardware palette index, not a colour.
constexpr BYTE PC_EXPLICIT = 0x02;
constexpr BYTE PC_NOCOLLAPSE = 0x04;

// Text
constexpr int16_t TRANSPARENT = 1;
constexpr int16_t OPAQUE = 2;
constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
// Takes effect only together with DT_SINGLELINE, as does DT_BOTTOM.
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_NOPREFIX = 0x0800;
// Measures without drawing and writes the extent back into the rectangle.
constexpr UINT DT_CALCRECT = 0x0400;

// Device contexts
HDC GetDC(HWND hwnd);  // hwnd 0: the whole screen
// Pairs with GetDC; a context from CreateCompatibleDC goes to DeleteDC instead.
int16_t ReleaseDC(HWND hwnd, HDC hdc);
// Starts with a 1 by 1 monochrome bitmap, so select a real one before drawing.
HDC CreateCompatibleDC(HDC hdc);  // hdc 0: compatible with the screen
BOOL DeleteDC(HDC hdc);
int16_t GetDeviceCaps(HDC hdc, int16_t index);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);  // returns the object it replaced
// Select the earlier object back first: one still selected in a context must not be deleted.
BOOL DeleteObject(HGDIOBJ object);
HGDIOBJ GetStockObject(int16_t index);
int16_t SetStretchBltMode(HDC hdc, int16_t mode);
int16_t GetStretchBltMode(HDC hdc);

// Bitmaps and copies
HBITMAP CreateCompatibleBitmap(HDC hdc, int16_t width, int16_t height);  // 0 on failure
BOOL BitBlt(HDC dest, int16_t x, int16_t y, int16_t width, int16_t height, HDC src, int16_t srcX,
            int16_t srcY, DWORD rop);
BOOL StretchBlt(HDC dest, int16_t x, int16_t y, int16_t width, int16_t height, HDC src,
                int16_t srcX, int16_t srcY, int16_t srcWidth, int16_t srcHeight, DWORD rop);
BOOL PatBlt(HDC hdc, int16_t x, int16_t y, int16_t width, int16_t height, DWORD rop);

// Brushes, rectangles, pixels, lines
HBRUSH CreateSolidBrush(COLORREF color);
HPEN CreatePen(int16_t style, int16_t width, COLORREF color);
// Leaves out the right and bottom edges: left 0, right 10 fills columns 0 to 9.
int16_t FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
COLORREF SetPixel(HDC hdc, int16_t x, int16_t y, COLORREF color);
COLORREF GetPixel(HDC hdc, int16_t x, int16_t y);
DWORD MoveTo(HDC hdc, int16_t x, int16_t y);
// Draws from the current position up to, but not including, the end point, which becomes the new
// position.
BOOL LineTo(HDC hdc, int16_t x, int16_t y);

// Palettes
HPALETTE CreatePalette(const LOGPALETTE* palette);
HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL forceBackground);
// Call after SelectPalette, which by itself maps no colours to the device.
UINT RealizePalette(HDC hdc);
// Changes only entries flagged PC_RESERVED; pixels already on screen change colour without a
// redraw.
void AnimatePalette(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries);
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
UINT GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, PALETTEENTRY* entries);

// Text
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF SetBkColor(HDC hdc, COLORREF color);
int16_t SetBkMode(HDC hdc, int16_t mode);
BOOL TextOut(HDC hdc, int16_t x, int16_t y, LPCSTR text, int16_t count);
int16_t DrawText(HDC hdc, LPCSTR text, int16_t count, RECT* rect, UINT format);
DWORD GetTextExtent(HDC hdc, LPCSTR text, int16_t count);  // MAKELONG(width, height)
BOOL DrawIcon(HDC hdc, int16_t x, int16_t y, HICON icon);
