// Bad input echoed in messages: quoted, bounded, and unable to drive a
// terminal.
#include "core/quoted.h"

#include <gtest/gtest.h>

namespace w16 {
namespace {

TEST(Quoted, WritesWhatATerminalWouldActOnAsEscapes) {
  struct Case {
    std::string text;
    const char* want;
  };
  const Case cases[] = {
      {"640x480", "'640x480'"},
      {"", "''"},
      {"it's", "'it\\'s'"},
      {"a\\b", "'a\\\\b'"},
      {"\x1b[2J", "'\\x1b[2J'"},                     // the screen-clearing escape sequence
      {"\x1b]0;title\x07", "'\\x1b]0;title\\x07'"},  // setting the window title
      {"line\nnext\r", "'line\\x0anext\\x0d'"},
      {std::string("a\0b", 3), "'a\\x00b'"},
      {std::string("\x9b") + "31m", "'\\x9b31m'"},  // an 8-bit control sequence introducer
      {"caf\xc3\xa9", "'caf\\xc3\\xa9'"},
      {"\x7f", "'\\x7f'"},
  };
  for (const Case& c : cases) EXPECT_EQ(Quoted(c.text), c.want) << c.want;
}

TEST(Quoted, CutsLongTextAndSaysSo) {
  EXPECT_EQ(Quoted(std::string(kQuotedMaxBytes, 'a')),
            "'" + std::string(kQuotedMaxBytes, 'a') + "'");
  EXPECT_EQ(Quoted(std::string(kQuotedMaxBytes + 1, 'a')),
            "'" + std::string(kQuotedMaxBytes, 'a') + "'...");
  EXPECT_EQ(Quoted("abcdef", 3), "'abc'...");
  // A cut never leaves half an escape: the bound is on the input's bytes.
  EXPECT_EQ(Quoted("ab\x1b[2J", 3), "'ab\\x1b'...");
  EXPECT_LT(Quoted(std::string(100000, '\x1b')).size(), 4 * kQuotedMaxBytes + 8);
}

}  // namespace
}  // namespace w16
