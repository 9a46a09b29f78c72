// The pictures of the platform's stock icons, drawn by DrawIcon.
#pragma once

#include <array>

#include "kernel/handles.h"
#include "w16/types.h"

namespace w16::gdi {

constexpr int kIconSize = 32;
constexpr COLORREF kIconClear = 0xFFFFFFFF;  // leaves the pixel below as it is

struct IconPicture {
  std::array<COLORREF, kIconSize * kIconSize> pixels;
};

// 32513: the stop sign, 32515: the exclamation mark; null for any other.
const IconPicture* StockIconPicture(WORD stockId);

// An icon handle's record: only the stock icons exist, which the window
// layer makes (LoadIcon) and DrawIcon draws.
struct Icon : Object {
  WORD stockId = 0;  // 32513 stop sign, 32515 exclamation mark
};

inline Icon* FindIcon(HICON icon) { return Handles().Get<Icon>(icon, ObjectKind::Icon); }

}  // namespace w16::gdi
