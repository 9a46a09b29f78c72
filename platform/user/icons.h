// The platform's stock icons, drawn by the platform itself.
#pragma once

#include "kernel/handles.h"
#include "w16/types.h"

namespace w16::user {

struct Icon : Object {
  WORD stockId = 0;  // 32513 stop sign, 32515 exclamation mark
};

Icon* FindIcon(HICON icon);
void CreateStockIcons();

}  // namespace w16::user
