// Text drawing inside GDI: laying out DrawText's lines and drawing one run of
// glyphs through a device context.
#pragma once

#include <string>
#include <vector>

#include "gdi/dc.h"
#include "gdi/font.h"

namespace w16::gdi {

struct TextLine {
  std::string text;             // as drawn: the prefix marks are gone
  std::vector<int> underlined;  // indexes into text of the characters a '&' marked
  int width = 0;
};

// The lines DrawText draws: '&' underlines the next character and "&&" is
// one '&' (unless DT_NOPREFIX); '\n' starts a new line (unless DT_SINGLELINE);
// with DT_WORDBREAK a line wider than `width` breaks at its last blank that
// fits, and a word wider than the line stands alone on its line.
std::vector<TextLine> LayoutText(Font& font, const char* text, int count, int width, UINT format);

// Draws a run with the top of its cell at y in the context's text colour, on
// the background colour when the mode is OPAQUE; clipped to `clip` as well
// when it is given (context coordinates).
void DrawRun(DeviceContext& dc, Font& font, int x, int y, const char* text, int count,
             const std::vector<int>* underlined, const DirtyRect* clip);

}  // namespace w16::gdi
