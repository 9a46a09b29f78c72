// What a key of a web page's keyboard event means to the platform: the
// virtual key and the code page 1252 character, as the X11 backend makes them
// from the same key on a US-style layout.
#pragma once

#include <cstdint>
#include <string_view>

namespace w16::web {

struct KeyMeaning {
  uint16_t vk = 0;  // 0: no key the platform knows
  uint8_t ch = 0;   // what the key types, 0 for nothing
};

// code and key are the event's KeyboardEvent.code ("KeyA", "Numpad7") and
// KeyboardEvent.key ("a", "Home", "é", UTF-8); ctrl is the Control modifier,
// which turns letters into control characters as on X11.
KeyMeaning KeyOf(std::string_view code, std::string_view key, bool ctrl);

// The code page 1252 byte of a Unicode character, 0 when 1252 has none.
uint8_t Cp1252OfUnicode(uint32_t u);

}  // namespace w16::web
