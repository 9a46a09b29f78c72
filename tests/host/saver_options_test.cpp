// Setting options on the command line, over the test saver's settings
// ("Count", --count 0 to 500, default 7; "Flag", --flag/--no-flag, default 1):
// what is taken, what is left for the switches, and what is refused.
#include <gtest/gtest.h>

#include <string>

#include "host/host.h"
#include "support/test_saver/test_saver.h"

namespace {

struct Case {
  const char* line;
  bool accepted;
  const char* left;  // the command line afterwards, or the error
  WORD count;        // the fields after ApplySaverOptions over the defaults 7 and 1
  WORD flag;
};

class SaverOptionsTest : public ::testing::TestWithParam<Case> {};

TEST_P(SaverOptionsTest, TakesItsOptionsAndLeavesTheRest) {
  const Case& c = GetParam();
  std::string line = c.line;
  char error[160] = "untouched";
  BOOL accepted = TakeSaverOptions(line.data(), error, sizeof error);
  ASSERT_EQ(accepted != 0, c.accepted) << error;
  if (!c.accepted) {
    EXPECT_STREQ(error, c.left);
    return;
  }
  EXPECT_STREQ(error, "");
  EXPECT_EQ(line.c_str(), std::string(c.left));
  test_saver::Count = 7;
  test_saver::Flag = 1;
  ApplySaverOptions();
  EXPECT_EQ(test_saver::Count, c.count);
  EXPECT_EQ(test_saver::Flag, c.flag);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, SaverOptionsTest,
    ::testing::Values(
        // No options: the line stays as it was, blanks and all.
        Case{"/s", true, "/s", 7, 1}, Case{" /s ", true, " /s ", 7, 1}, Case{"", true, "", 7, 1},
        // Good values, in either form, before or after the switch.
        Case{"/s --count 20", true, "/s", 20, 1}, Case{"--count=20 /c", true, "/c", 20, 1},
        Case{"/s --count 0", true, "/s", 0, 1}, Case{"/s --count 500", true, "/s", 500, 1},
        Case{"/s --count 0042", true, "/s", 42, 1},
        Case{"/s  --no-flag\t--count 3", true, "/s", 3, 0},
        Case{"--flag --no-flag", true, "", 7, 0}, Case{"--no-flag --flag", true, "", 7, 1},
        Case{"--count 5 --count 6", true, "", 6, 1},
        // Not a setting: left for the switches, which then do not match.
        Case{"/s --bogus 3", true, "/s --bogus 3", 7, 1},
        Case{"/s -count 3", true, "/s -count 3", 7, 1},
        Case{"/s --no-count 3", true, "/s --no-count 3", 7, 1},
        Case{"/s --Count 3", true, "/s --Count 3", 7, 1},
        Case{"/s --count 3 --bogus", true, "/s --bogus", 3, 1},
        // Out of range and malformed values, and a value a check box does not take.
        Case{"/s --count 501", false, "--count: '501' is not a number from 0 to 500", 0, 0},
        Case{"/s --count 65536", false, "--count: '65536' is not a number from 0 to 500", 0, 0},
        Case{"/s --count -1", false, "--count: '-1' is not a number from 0 to 500", 0, 0},
        Case{"/s --count 1e3", false, "--count: '1e3' is not a number from 0 to 500", 0, 0},
        Case{"/s --count=", false, "--count: '' is not a number from 0 to 500", 0, 0},
        Case{"/s --count 000000", false, "--count: '000000' is not a number from 0 to 500", 0, 0},
        Case{"/s --count", false, "--count: needs a number", 0, 0},
        Case{"/s --flag=1", false, "--flag=1: this option takes no value", 0, 0},
        Case{"--count \x1b[2J123456789012345678901234", false,
             "--count: '?[2J1234567890123456~' is not a number from 0 to 500", 0, 0}));

}  // namespace
