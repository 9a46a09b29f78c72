// Bad input echoed in a message (a script's line, a W16_* value, an
// argument) goes through Quoted: in quotes, cut to a bounded length, and
// with every byte outside printable ASCII written as \xNN, so that a long
// value cannot flood the terminal and an escape sequence in it cannot drive
// the terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace w16 {

constexpr std::size_t kQuotedMaxBytes = 64;

// 'text', with \' and \\ for a quote and a backslash; past maxBytes of
// text, the rest is left out and '... follows the quote.
std::string Quoted(std::string_view text, std::size_t maxBytes = kQuotedMaxBytes);

}  // namespace w16
