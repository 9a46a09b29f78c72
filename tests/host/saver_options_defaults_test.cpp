// "--defaults", as a screen saver host's runs get it: every setting that has
// an option runs at its default unless the line gives it, whatever
// control.ini held (here: Count 99 and Flag 0 stand for what it read).
#include <gtest/gtest.h>

#include <string>

#include "host/host.h"
#include "support/test_saver/test_saver.h"

namespace {

TEST(SaverOptionsDefaults, SettingsNotGivenRunAtTheirDefaults) {
  struct Case {
    const char* line;
    const char* left;
    WORD count, flag;
  };
  const Case cases[] = {
      {"/s", "/s", 99, 0},  // control.ini's values
      {"/s --defaults", "/s", 7, 1},
      {"--defaults /s", "/s", 7, 1},
      {"/s --defaults --count 3", "/s", 3, 1},
      {"/s --no-flag --defaults", "/s", 7, 0},
      {"/s --flag", "/s", 99, 1},
      {"/s --defaults=1", "/s --defaults=1", 99, 0},  // not the word: left for the switches
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string line = c.line;
    char error[160];
    ASSERT_TRUE(TakeSaverOptions(line.data(), error, sizeof error)) << error;
    EXPECT_STREQ(line.c_str(), c.left);
    test_saver::Count = 99;
    test_saver::Flag = 0;
    ApplySaverOptions();
    EXPECT_EQ(test_saver::Count, c.count);
    EXPECT_EQ(test_saver::Flag, c.flag);
  }
}

}  // namespace
