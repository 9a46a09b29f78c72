// What a key means to the platform: the virtual key of the physical key and
// the code page 1252 character it types.
#pragma once

#include <cstdint>
#include <string>

namespace w16::x11 {

// The virtual key for a keysym (the key's unshifted symbol; for keypad keys
// the symbol as typed, so NumLock is honoured); 0 when there is none.
uint16_t VirtualKeyOf(unsigned long keysym);
// The code page 1252 character for what the key typed: the keysym and the
// bytes XLookupString produced (control characters come only from there).
// 0 when the key types nothing 1252 can show.
uint8_t Cp1252Of(unsigned long keysym, const char* text, int length);
// Code page 1252 text as UTF-8 (for window titles); unassigned bytes become
// U+FFFD.
std::string Utf8OfCp1252(const std::string& text);

}  // namespace w16::x11
