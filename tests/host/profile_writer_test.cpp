// Settings are written as the unsigned decimal text of a 16-bit value.
#include <gtest/gtest.h>

#include "host/host.h"
#include "host/saver_fixture.h"

namespace w16::testing {
namespace {

class ProfileWriterTest : public SaverTest {};

TEST_F(ProfileWriterTest, WritesTheUnsignedDecimalText) {
  PrepareHost();
  int16_t minusOne = -1;
  struct Case {
    WORD value;
    const char* text;
  };
  for (Case c : {Case{0, "0"}, Case{7, "7"}, Case{65535, "65535"},
                 Case{static_cast<WORD>(minusOne), "65535"}}) {
    WriteProfileNumber(kSaverSection, "Speed", c.value);
    EXPECT_EQ(ReadProfile(kSaverSection, "Speed"), c.text);
  }
}

}  // namespace
}  // namespace w16::testing
