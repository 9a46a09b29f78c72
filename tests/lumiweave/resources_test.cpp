// What the LOOMER module tells the platform about itself.
#include <cstring>

#include "lumiweave_fixture.h"

namespace lumiweave_test {
namespace {

using ResourcesTest = LumiweaveTest;

TEST_F(ResourcesTest, ExportsAreFoundByOrdinalAndByName) {
  Start();
  const struct {
    WORD ordinal;
    const char* name;
    FARPROC proc;
  } exports[] = {
      {1, "SCREENSAVERPROC", reinterpret_cast<FARPROC>(SCREENSAVERPROC)},
      {2, "SCREENSAVERCONFIGUREDIALOG", reinterpret_cast<FARPROC>(SCREENSAVERCONFIGUREDIALOG)},
  };
  for (const auto& e : exports) {
    // MAKEINTRESOURCE puts the number itself in place of a name pointer, which is how
    // GetProcAddress tells an ordinal from a name. Both lookups must lead to the same procedure.
    EXPECT_EQ(GetProcAddress(instance_, MAKEINTRESOURCE(e.ordinal)), e.proc) << e.name;
    EXPECT_EQ(GetProcAddress(instance_, e.name), e.proc) << e.name;
  }
  // These ordinals are only checked for being present; no name or address is expected of them
  // here.
  for (WORD ordinal = 3; ordinal <= 7; ++ordinal) {
    EXPECT_NE(GetProcAddress(instance_, MAKEINTRESOURCE(ordinal)), nullptr) << ordinal;
  }
}

TEST_F(ResourcesTest, StringsNameTheLumiweaveSection) {
  Start();
  char text[255];
  LoadString(instance_, IDS_SAVER_SECTION, text, sizeof text);
  EXPECT_STREQ(text, "ScreenSaver.Lumiweave");
  LoadString(instance_, IDS_OLD_PASSWORD_WRONG, text, sizeof text);
  // Only a part of the message is compared, so the rest of its wording may change without breaking
  // this test.
  EXPECT_NE(strstr(text, "screen-saver password"), nullptr) << text;
  EXPECT_STREQ(w16ProgramModule.description, "SCRNSAVE :Lumiweave");
}

}  // namespace
}  // namespace lumiweave_test
