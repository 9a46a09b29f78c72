/*
 * Converts between character positions and pixels for an edit field, and paints it. EditShownWidth
 * is the shared measure behind fitting, scrolling, hit testing and the caret, so these agree on
 * where a character lies. Character e.scroll sits at the left of EditTextArea. Painting takes the
 * scroll position as it finds it, so code that moves the caret or changes the text has to call
 * EditScrollToCaret first.
 */
#include <algorithm>
#include <string>

#include "gdi/font.h"
#include "user/controls/draw.h"
#include "user/controls/edit.h"

namespace w16::user {

namespace {

constexpr int kMargin = 2;

int Length(const Window& w) { return static_cast<int>(w.text.size()); }

// What the field shows for characters [from, to): never the password itself.
std::string Shown(const Window& w, int from, int to) {
  if (to <= from) return std::string();
  if (IsPassword(w)) return std::string(static_cast<size_t>(to - from), '*');
  return w.text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
}

}  // namespace

RECT EditTextArea(const Window& w) {
  RECT r;
  GetClientRect(w.handle, &r);
  int border = (w.style & WS_BORDER) ? 1 : 0;
  // A bordered field of 100 by 20 gets a text area from 3 to 97 across and 1 to 19 down.
  return Inflate(r, -(border + kMargin), -border);
}

int EditShownWidth(const Window& w, int from, int to) {
  HFONT font = ControlFont(w.handle);
  if (IsPassword(w)) return std::max(0, to - from) * gdi::TextWidth(font, "*", 1);
  std::string s = Shown(w, from, to);
  return gdi::TextWidth(font, s.data(), static_cast<int>(s.size()));
}

bool EditFits(const Window& w) {
  RECT area = EditTextArea(w);
  // The caret needs a column of its own after the last character.
  return EditShownWidth(w, 0, Length(w)) < area.right - area.left;
}

void EditScrollToCaret(const Window& w, EditState& e) {
  if (!(w.style & ES_AUTOHSCROLL)) {
    e.scroll = 0;
    return;
  }
  RECT area = EditTextArea(w);
  int room = area.right - area.left;
  // The text may have become shorter than the old scroll position. With 10-pixel characters and
  // room for 50, a caret at the end of 12 characters scrolls to 8; cut to 10 characters, the last
  // loop draws it back to 6.
  e.scroll = std::clamp(e.scroll, 0, Length(w));
  if (e.caret < e.scroll) e.scroll = e.caret;
  while (e.scroll < e.caret && EditShownWidth(w, e.scroll, e.caret) >= room) ++e.scroll;
  // Show as much text as fits when some was scrolled away.
  while (e.scroll > 0 && EditShownWidth(w, e.scroll - 1, Length(w)) < room) --e.scroll;
}

int EditCharAt(const Window& w, const EditState& e, int x) {
  RECT area = EditTextArea(w);
  int pen = area.left;
  for (int i = e.scroll; i < Length(w); ++i) {
    int advance = EditShownWidth(w, i, i + 1);
    // The middle of a character divides its two boundaries: for one 10 wide starting at 3, x = 7
    // gives the position before it and x = 8 the one after.
    if (x < pen + advance / 2) return i;
    pen += advance;
  }
  return Length(w);
}

void PaintEdit(Window& w, EditState& e, HDC hdc) {
  RECT r;
  GetClientRect(w.handle, &r);
  FillColour(hdc, r, ui::kWindow);
  if (w.style & WS_BORDER) FrameColour(hdc, r, ui::kFrame);
  RECT area = EditTextArea(w);
  PrepareText(w.handle, hdc);
  // Measured on a fixed letter, so an empty field still has a caret of full height.
  int lineHeight = HIWORD(GetTextExtent(hdc, "X", 1));
  int top = area.top + std::max(0, (area.bottom - area.top - lineHeight) / 2);
  bool focused = GetFocus() == w.handle;
  bool enabled = !(w.style & WS_DISABLED);
  int selFrom = std::min(e.anchor, e.caret), selTo = std::max(e.anchor, e.caret);
  // Without focus the first two runs come out empty and the third holds all the visible text. With
  // focus, "hello world" scrolled to 2 and selected from 4 to 7 splits into "ll", "o w" and
  // "orld".
  if (!focused) selFrom = selTo = 0;
  // Three runs: before, inside and after the selection.
  int bounds[4] = {e.scroll, std::max(selFrom, e.scroll), std::max(selTo, e.scroll), Length(w)};
  int x = area.left;
  for (int part = 0; part < 3; ++part) {
    std::string s = Shown(w, bounds[part], bounds[part + 1]);
    if (s.empty()) continue;
    RECT run{static_cast<int16_t>(x), static_cast<int16_t>(top), area.right,
             static_cast<int16_t>(top + lineHeight)};
    run.left = std::max(run.left, area.left);
    int width = gdi::TextWidth(ControlFont(w.handle), s.data(), static_cast<int>(s.size()));
    bool selected = part == 1;
    if (selected) {
      RECT band = run;
      band.right = std::min<int16_t>(static_cast<int16_t>(x + width), area.right);
      FillColour(hdc, band, ui::kSelection);
    }
    SetTextColor(hdc, !enabled ? ui::kGreyText : selected ? ui::kSelectionText : ui::kText);
    // DT_NOPREFIX shows a typed '&' as itself instead of underlining the next letter.
    DrawText(hdc, s.c_str(), static_cast<int16_t>(s.size()), &run,
             DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    x += width;
  }
  if (focused && enabled) {
    int caretX = area.left + EditShownWidth(w, e.scroll, std::max(e.caret, e.scroll));
    if (caretX < area.right) VLine(hdc, caretX, top, top + lineHeight, ui::kText);
  }
}

}  // namespace w16::user
