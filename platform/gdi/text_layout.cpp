/*
 * Turns a string into lines ready to draw, in two steps. Paragraphs resolves the prefix marks and
 * splits at newlines; each paragraph then goes through Wrap, or straight to Slice when wrapping is
 * off. Both routes build their lines in Slice, so blanks, underline indexes and widths are treated
 * alike.
 */
#include <algorithm>

#include "gdi/text.h"

namespace w16::gdi {

namespace {

// One paragraph of the text with its prefix marks resolved.
struct Marked {
  // Holds one character for each flag in underline; Slice reads both with the same index.
  std::string text;
  std::vector<bool> underline;
};

std::vector<Marked> Paragraphs(const char* text, int count, UINT format) {
  // Starting with one paragraph gives empty text a line of its own; text ending in a newline
  // likewise gets a last empty line.
  std::vector<Marked> out(1);
  bool prefix = !(format & DT_NOPREFIX);
  bool single = (format & DT_SINGLELINE) != 0;
  bool markNext = false;
  for (int i = 0; i < count; ++i) {
    char c = text[i];
    if (c == '\r') continue;
    if (c == '\n') {
      if (!single) out.emplace_back();
      markNext = false;
      continue;
    }
    if (prefix && c == '&' && !markNext) {
      markNext = true;
      continue;
    }
    // "&&" draws one '&', without an underline.
    bool mark = markNext && c != '&';
    markNext = false;
    out.back().text.push_back(c);
    out.back().underline.push_back(mark);
  }
  return out;
}

TextLine Slice(Font& font, const Marked& p, size_t from, size_t to) {
  TextLine line;
  while (to > from && p.text[to - 1] == ' ') --to;  // trailing blanks take no room
  line.text = p.text.substr(from, to - from);
  for (size_t i = from; i < to; ++i)
    if (p.underline[i]) line.underlined.push_back(static_cast<int>(i - from));
  line.width = font.Width(line.text.data(), static_cast<int>(line.text.size()));
  return line;
}

// With a width of 50 and characters of advance 10 and ink 9, "ab cd ef" overflows at 'e' (50 + 10
// + 9 = 69), so it is cut at the blank before it, giving "ab cd" and "ef".
void Wrap(Font& font, const Marked& p, int width, std::vector<TextLine>* out) {
  size_t n = p.text.size();
  size_t start = 0;
  for (;;) {
    int used = 0;
    size_t lastBlank = std::string::npos;
    size_t end = start;
    bool broke = false;
    for (; end < n; ++end) {
      char c = p.text[end];
      if (c == ' ') lastBlank = end;
      const Glyph& g = font.GlyphFor(static_cast<uint8_t>(c));
      // The last character needs room for its ink, not for the blank
      // column after it.
      int right = used + (g.width > 0 ? std::min(g.advance, g.left + g.width) : g.advance);
      used += g.advance;
      if (right > width && c != ' ' && end > start) {
        broke = true;
        break;
      }
    }
    if (!broke) {
      out->push_back(Slice(font, p, start, n));
      return;
    }
    // Without a usable blank the word runs on to the next one. The cut is past start either way,
    // so each round moves forward.
    size_t cut =
        lastBlank != std::string::npos && lastBlank > start ? lastBlank : p.text.find(' ', end);
    if (cut == std::string::npos) {
      out->push_back(Slice(font, p, start, n));
      return;
    }
    out->push_back(Slice(font, p, start, cut));
    start = cut;
    while (start < n && p.text[start] == ' ') ++start;
    if (start >= n) return;
  }
}

}  // namespace

std::vector<TextLine> LayoutText(Font& font, const char* text, int count, int width, UINT format) {
  std::vector<TextLine> lines;
  bool wrap = (format & DT_WORDBREAK) && !(format & DT_SINGLELINE);
  for (const Marked& p : Paragraphs(text, count, format)) {
    if (wrap)
      Wrap(font, p, width, &lines);
    else
      lines.push_back(Slice(font, p, 0, p.text.size()));
  }
  return lines;
}

}  // namespace w16::gdi
