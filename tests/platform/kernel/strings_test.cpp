// The string functions: case folding and comparison in code page 1252, and
// wsprintf on sixteen-bit values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/platform_fixture.h"

namespace w16::testing {
namespace {

// Fixed inputs go through the string calls and the results are compared byte for byte; the
// wsprintf results are gathered in a table first and checked together at the end.
TEST(Strings, CaseFoldingFollowsCodePage1252) {
  char text[] = "abz\xE0\xF7\xFE\xFF!";
  AnsiUpper(text);
  // E0 and FE move down by 0x20 to their capitals. F7 is the division sign, no letter, and FF must
  // not become DF, which is another letter.
  EXPECT_STREQ(text, "ABZ\xC0\xF7\xDE\xFF!");
  EXPECT_EQ(lstrcmpi("Password", "PASSWORD"), 0);
  EXPECT_EQ(lstrcmpi("\xE9t\xE9", "\xC9T\xC9"), 0);
  EXPECT_NE(lstrcmpi("abc", "abd"), 0);
  EXPECT_NE(lstrcmpi("/s", "/s "), 0);
  EXPECT_EQ(lstrlen(""), 0);
}

TEST(Strings, WsprintfFormatsSixteenBitValues) {
  struct Case {
    const char* want;
    std::string got;
  };
  char b[64];
  std::vector<Case> cases;
  wsprintf(b, "%u", 0);
  // The std::string copies the buffer, so the next wsprintf may overwrite b.
  cases.push_back({"0", b});
  wsprintf(b, "%u", 65535);
  cases.push_back({"65535", b});
  wsprintf(b, "%u", static_cast<WORD>(static_cast<int16_t>(-1)));
  cases.push_back({"65535", b});
  wsprintf(b, "%d", static_cast<int16_t>(-5));
  cases.push_back({"-5", b});
  wsprintf(b, "%s=%04x", "k", 0xAB);
  cases.push_back({"k=00ab", b});
  wsprintf(b, "%lu", static_cast<DWORD>(70000));
  cases.push_back({"70000", b});
  wsprintf(b, "%ld|%X", static_cast<LONG>(-70000), 0xBEEF);
  cases.push_back({"-70000|BEEF", b});
  wsprintf(b, "[%-4d][%5s][%-03u]", 7, "ab", 9);
  cases.push_back({"[7   ][   ab][9  ]", b});
  // A doubled percent prints one; the unknown conversion loses its percent and leaves the q.
  wsprintf(b, "%c%%%q", 'x');
  cases.push_back({"x%q", b});
  wsprintf(b, "[%s]", static_cast<const char*>(nullptr));
  cases.push_back({"[]", b});
  wsprintf(b, "50%");  // a format that ends inside a conversion reads no argument
  cases.push_back({"50", b});
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

}  // namespace
}  // namespace w16::testing
