// Built into every saver's tests (tests/CMakeLists.txt): its XScreenSaver
// settings entry (W16_SAVER_ENTRY) offers exactly the saver's setting
// options, with the ranges its configure dialog takes.
#include "support/screensaver_entry_check.h"

namespace {

TEST(W16_SAVER_SUITE, OffersEverySettingOptionWithTheDialogsRange) {
  w16::testing::ExpectEntryOffersTheSettings(W16_SAVER_ENTRY, SaverSettings);
}

}  // namespace
