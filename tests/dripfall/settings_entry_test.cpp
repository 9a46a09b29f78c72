// The XScreenSaver settings entry offers exactly Dripfall's setting options.
#include "support/screensaver_entry_check.h"

namespace {

TEST(DripfallEntry, OffersEverySettingOptionWithTheDialogsRange) {
  w16::testing::ExpectEntryOffersTheSettings(W16_SOURCE_DIR "/packaging/xscreensaver/sludger.xml",
                                             SaverSettings);
}

}  // namespace
