/*
 * Cuts the text first and escapes it byte by byte afterwards, so maxBytes counts input bytes and
 * the result can be about four times as long.
 */
#include "core/quoted.h"

namespace w16 {

std::string Quoted(std::string_view text, std::size_t maxBytes) {
  static const char kHex[] = "0123456789abcdef";
  bool cut = text.size() > maxBytes;
  if (cut) text = text.substr(0, maxBytes);
  std::string out = "'";
  for (char c : text) {
    // Unsigned, so that 0xE9 compares as 233 where char is signed, and comes out as \xe9.
    auto byte = static_cast<unsigned char>(c);
    if (c == '\'' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte >= 0x20 && byte < 0x7F) {
      out += c;
    } else {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
  out += '\'';
  if (cut) out += "...";
  return out;
}

}  // namespace w16
