// Single-line edit fields: their state, and the view that places the text in
// the field (scrolling, the caret, hit testing, painting).
#pragma once

#include <string>

#include "kernel/handles.h"
#include "user/window.h"

namespace w16::user {

struct EditState : Object {
  int limit = 30000;
  int caret = 0;
  int anchor = 0;  // the selection runs between anchor and caret
  int scroll = 0;  // the first character shown
};

EditState* EditStateOf(HWND hwnd);

inline bool IsPassword(const Window& w) { return (w.style & ES_PASSWORD) != 0; }

// The part of the field that shows text (client coordinates).
RECT EditTextArea(const Window& w);
// Width in pixels of characters [from, to) as shown: a password field shows
// every character as '*', so its widths never depend on the text.
int EditShownWidth(const Window& w, int from, int to);
// Whether the whole text fits the field, as it must without ES_AUTOHSCROLL.
bool EditFits(const Window& w);
// Moves the scroll position so that the caret is in view.
void EditScrollToCaret(const Window& w, EditState& e);
// The character boundary nearest to x (client coordinates).
int EditCharAt(const Window& w, const EditState& e, int x);
void PaintEdit(Window& w, EditState& e, HDC hdc);

}  // namespace w16::user
