// The settings come from the saver's section of control.ini, each with its
// own default, and are held as signed 16-bit readings of the stored text.
#include <gtest/gtest.h>

#include "dripfall_fixture.h"
#include "savers/dripfall/dripfall.h"

namespace dripfall_test {
namespace {

// The values are positional, so their order must follow the struct's fields.
constexpr DRIPFALLSETTINGS kDefaults = {50, 0, 1, 1, 1, 1, 1, 150, 50};

// Compares all nine fields without stopping at the first mismatch, so a key read into the wrong
// field shows up twice: in the field it missed and in the one it changed.
void ExpectSettings(const DRIPFALLSETTINGS& expected) {
  const DRIPFALLSETTINGS& s = DripfallSettings;
  EXPECT_EQ(s.speed, expected.speed);
  EXPECT_EQ(s.passwordProtected, expected.passwordProtected);
  EXPECT_EQ(s.wobble, expected.wobble);
  EXPECT_EQ(s.melt, expected.melt);
  EXPECT_EQ(s.quarter, expected.quarter);
  EXPECT_EQ(s.verticalSplit, expected.verticalSplit);
  EXPECT_EQ(s.horizontalSplit, expected.horizontalSplit);
  EXPECT_EQ(s.blockWidth, expected.blockWidth);
  EXPECT_EQ(s.blockHeight, expected.blockHeight);
}

using SettingsTest = DripfallTest;

TEST_F(SettingsTest, AbsentProfileGivesTheDefaults) {
  // Zeroed first, so the defaults must come from the read itself and not from what the session's
  // start left behind.
  DripfallSettings = {};
  ReadDripfallSettings();
  ExpectSettings(kDefaults);
}

struct StoredValue {
  const char* key;
  const char* text;
  // A pointer to member lets one test body serve fields of different names.
  int16_t DRIPFALLSETTINGS::*field;
  int16_t reading;
};

class StoredValueTest : public DripfallTest, public ::testing::WithParamInterface<StoredValue> {};

// Each key lands in its own field and nowhere else.
TEST_P(StoredValueTest, KeyIsReadIntoItsFieldAsSigned16Bit) {
  const StoredValue& v = GetParam();
  WriteSetting(v.key, v.text);
  ReadDripfallSettings();
  // Starts from the defaults and replaces one field, so a change to a second field fails as well.
  DRIPFALLSETTINGS expected = kDefaults;
  expected.*v.field = v.reading;
  ExpectSettings(expected);
}

// Each reading differs from its field's default, or an ignored key would pass unnoticed; that is
// why the password flag is stored as 1 and the effect flags as 0. Text from 32768 up wraps to a
// negative: 65535 - 65536 = -1, and 32768 - 65536 = -32768.
INSTANTIATE_TEST_SUITE_P(
    Keys, StoredValueTest,
    ::testing::Values(StoredValue{"speed", "65535", &DRIPFALLSETTINGS::speed, -1},
                      StoredValue{"speed", "0", &DRIPFALLSETTINGS::speed, 0},
                      StoredValue{"PWProtected", "1", &DRIPFALLSETTINGS::passwordProtected, 1},
                      StoredValue{"Wobble", "0", &DRIPFALLSETTINGS::wobble, 0},
                      StoredValue{"Melt", "0", &DRIPFALLSETTINGS::melt, 0},
                      StoredValue{"Quarter", "0", &DRIPFALLSETTINGS::quarter, 0},
                      StoredValue{"Vertical", "0", &DRIPFALLSETTINGS::verticalSplit, 0},
                      StoredValue{"Horizontal", "0", &DRIPFALLSETTINGS::horizontalSplit, 0},
                      StoredValue{"BlockWidth", "32768", &DRIPFALLSETTINGS::blockWidth, -32768},
                      StoredValue{"BlockHeight", "7", &DRIPFALLSETTINGS::blockHeight, 7}));

TEST_F(SettingsTest, ScreenSizeComesFromTheSystemMetrics) {
  // A size unlike the fixture's 64 x 48, so numbers kept from the first session would fail.
  StartSession({640, 480, 8});
  ReadScreenSize();
  EXPECT_EQ(DripfallState.screenWidth, 640);
  EXPECT_EQ(DripfallState.screenHeight, 480);
}

}  // namespace
}  // namespace dripfall_test
