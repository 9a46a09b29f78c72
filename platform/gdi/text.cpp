// Text: colours and background mode of a context, TextOut, DrawText and
// GetTextExtent. Glyphs are one-bit pictures; each row of ink is written as
// spans through the context's clip.
#include "gdi/text.h"

#include <algorithm>
#include <cstring>

namespace w16::gdi {

namespace {

DirtyRect Clipped(const DirtyRect& r, const DirtyRect* clip) {
  return clip ? Intersect(r, *clip) : r;
}

void Fill(DeviceContext& dc, DirtyRect r, const DirtyRect* clip, uint32_t pixel) {
  r = Clipped(r, clip);
  if (!r.empty()) FillPixels(dc, r.left, r.top, r.right, r.bottom, pixel);
}

// Joins neighbouring ink pixels of a row into one Fill: a row of 0 1 1 0 1 gives the spans 1 to 3
// and 4 to 5, right ends exclusive. Pixels without ink are not touched, so the background DrawRun
// laid down stays visible around the glyph.
void DrawGlyph(DeviceContext& dc, const Glyph& g, int penX, int baseline, const DirtyRect* clip,
               uint32_t pixel) {
  int left = penX + g.left, top = baseline - g.top;
  for (int y = 0; y < g.height; ++y) {
    const uint8_t* row = g.ink.data() + static_cast<size_t>(y) * g.width;
    for (int x = 0; x < g.width;) {
      if (!row[x]) {
        ++x;
        continue;
      }
      int run = x;
      while (run < g.width && row[run]) ++run;
      Fill(dc, DirtyRect{left + x, top + y, left + run, top + y + 1}, clip, pixel);
      x = run;
    }
  }
}

// A negative count means the text runs to its null byte; any other count is taken as given,
// without looking for a terminator. Null text counts as empty.
int Length(LPCSTR text, int16_t count) {
  if (!text) return 0;
  return count < 0 ? static_cast<int>(std::strlen(text)) : count;
}

}  // namespace

void DrawRun(DeviceContext& dc, Font& font, int x, int y, const char* text, int count,
             const std::vector<int>* underlined, const DirtyRect* clip) {
  if (count <= 0) return;
  int width = font.Width(text, count);
  // The background goes down before the glyphs, as one box as wide as the run, because filling it
  // later would cover the ink.
  if (dc.bkMode == OPAQUE)
    Fill(dc, DirtyRect{x, y, x + width, y + font.height()}, clip, ResolveColour(dc, dc.bkColour));
  uint32_t ink = ResolveColour(dc, dc.textColour);
  int baseline = y + font.ascent();
  int pen = x;
  for (int i = 0; i < count; ++i) {
    const Glyph& g = font.GlyphFor(static_cast<uint8_t>(text[i]));
    DrawGlyph(dc, g, pen, baseline, clip, ink);
    // The indexes count from the start of this run, not of the whole text. The line spans the full
    // advance, so the underlines of adjacent marked characters join.
    if (underlined && std::find(underlined->begin(), underlined->end(), i) != underlined->end())
      Fill(dc, DirtyRect{pen, baseline + 1, pen + g.advance, baseline + 2}, clip, ink);
    pen += g.advance;
  }
}

}  // namespace w16::gdi

using namespace w16;
using namespace w16::gdi;

COLORREF SetTextColor(HDC hdc, COLORREF color) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc) return CLR_INVALID;
  COLORREF previous = dc->textColour;
  // Stored as given; DrawRun resolves it for the context at each drawing.
  dc->textColour = color;
  return previous;
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc) return CLR_INVALID;
  COLORREF previous = dc->bkColour;
  dc->bkColour = color;
  return previous;
}

int16_t SetBkMode(HDC hdc, int16_t mode) {
  DeviceContext* dc = LookupDC(hdc);
  // A refused mode leaves the stored one unchanged, and 0 is the failure result.
  if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  int16_t previous = dc->bkMode;
  dc->bkMode = mode;
  return previous;
}

BOOL TextOut(HDC hdc, int16_t x, int16_t y, LPCSTR text, int16_t count) {
  DeviceContext* dc = LookupDC(hdc);
  // A negative count is refused here, whereas GetTextExtent and DrawText take it to mean
  // null-terminated text.
  if (!dc || !text || count < 0) return FALSE;
  DrawRun(*dc, FontOfObject(dc->font), x, y, text, count, nullptr, nullptr);
  return TRUE;
}

DWORD GetTextExtent(HDC hdc, LPCSTR text, int16_t count) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc) return 0;
  Font& font = FontOfObject(dc->font);
  int width = font.Width(text ? text : "", Length(text, count));
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(width), static_cast<WORD>(font.height())));
}

int16_t DrawText(HDC hdc, LPCSTR text, int16_t count, RECT* rect, UINT format) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc || !rect) return 0;
  Font& font = FontOfObject(dc->font);
  int n = Length(text, count);
  std::vector<TextLine> lines =
      LayoutText(font, text ? text : "", n, rect->right - rect->left, format);
  int lineHeight = font.height();
  int total = static_cast<int>(lines.size()) * lineHeight;
  // Measures without drawing: the rectangle keeps its top left corner and takes the size of the
  // laid-out text. Its incoming width has already served as the wrapping limit.
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const TextLine& l : lines) widest = std::max(widest, l.width);
    rect->right = static_cast<int16_t>(rect->left + widest);
    rect->bottom = static_cast<int16_t>(rect->top + total);
    return static_cast<int16_t>(total);
  }
  int y = rect->top;
  // Only single-line text is placed vertically; otherwise the first line starts at the top. With
  // top 10, bottom 40 and a line height of 16, DT_VCENTER gives 10 + 14 / 2 = 17.
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER)
      y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    else if (format & DT_BOTTOM)
      y = rect->bottom - lineHeight;
  }
  DirtyRect box{rect->left, rect->top, rect->right, rect->bottom};
  const DirtyRect* clip = (format & DT_NOCLIP) ? nullptr : &box;
  for (const TextLine& l : lines) {
    int x = rect->left;
    if (format & DT_CENTER)
      x = rect->left + (rect->right - rect->left - l.width) / 2;
    else if (format & DT_RIGHT)
      x = rect->right - l.width;
    DrawRun(*dc, font, x, y, l.text.data(), static_cast<int>(l.text.size()), &l.underlined, clip);
    y += lineHeight;
  }
  return static_cast<int16_t>(total);
}
