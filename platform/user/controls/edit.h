// The state of an edit field.
#pragma once

#include "kernel/handles.h"

namespace w16::user {

struct EditState : Object {
  int limit = 30000;
  int caret = 0;
  int anchor = 0;  // selection runs between anchor and caret
  int scroll = 0;  // first character shown
};

EditState* EditStateOf(HWND hwnd);

}  // namespace w16::user
