// The one decision of what a command line asks for, over the test saver's
// options (--count 0 to 500, --flag/--no-flag): the platform sets up the
// display by it and WinMain runs by it, so the two can never differ.
#include <gtest/gtest.h>

#include <string>

#include "host/host.h"

namespace {

TEST(RunMode, TheSaverSwitchBesideOnlyOptionsRunsTheSaver) {
  const struct {
    const char* line;
    W16RUNMODE mode;
  } cases[] = {
      {"/s", W16RUN_SAVER},
      {"-S", W16RUN_SAVER},
      {"s", W16RUN_SAVER},
      {"--count 20 /s", W16RUN_SAVER},
      {"/s --count=20 --no-flag", W16RUN_SAVER},
      {"/c", W16RUN_CONFIGURE_OWNED},
      {"C --flag", W16RUN_CONFIGURE_OWNED},
      {"", W16RUN_CONFIGURE},
      {"/s other", W16RUN_CONFIGURE},
      {"/s /s", W16RUN_CONFIGURE},
      {"/sx", W16RUN_CONFIGURE},
      {"--count 20", W16RUN_CONFIGURE},
      // A word that is no option of the saver is no option: the line is not
      // the switch, whatever it starts with.
      {"/s --cuont 10", W16RUN_CONFIGURE},
      {"/s --other", W16RUN_CONFIGURE},
      {"/s --no-count", W16RUN_CONFIGURE},
      {"/s --count 20x", W16RUN_REFUSED},
      {"/s --count abc", W16RUN_REFUSED},
      {"/s --count", W16RUN_REFUSED},
  };
  for (const auto& c : cases) {
    std::string line = c.line;
    char message[200] = "untouched";
    EXPECT_EQ(ChooseRunMode(line.data(), message, sizeof message), c.mode)
        << "command line: " << c.line << "; " << message;
    if (c.mode != W16RUN_REFUSED) {
      EXPECT_STREQ(message, "") << c.line;
    }
  }
}

// A refusal names the program and the value, cut to the room given.
TEST(RunMode, ARefusalNamesTheProgramAndTheValue) {
  std::string line = "/s --count abc";
  char message[200];
  ASSERT_EQ(ChooseRunMode(line.data(), message, sizeof message), W16RUN_REFUSED);
  EXPECT_EQ(std::string(message),
            std::string(SaverDisplayName) + ": --count: 'abc' is not a number from 0 to 500");
  line = "/s --count abc";
  char small[8];
  ASSERT_EQ(ChooseRunMode(line.data(), small, sizeof small), W16RUN_REFUSED);
  EXPECT_EQ(std::string(small), std::string(message).substr(0, 7));
}

}  // namespace
