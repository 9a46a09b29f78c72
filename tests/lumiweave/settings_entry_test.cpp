// The XScreenSaver settings entry offers exactly Lumiweave's setting options.
#include "support/screensaver_entry_check.h"

namespace {

TEST(LumiweaveEntry, OffersEverySettingOptionWithTheDialogsRange) {
  w16::testing::ExpectEntryOffersTheSettings(W16_SOURCE_DIR "/packaging/xscreensaver/loomer.xml",
                                             SaverSettings);
}

}  // namespace
