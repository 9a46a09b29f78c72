// The settings table: each key of the saver section with its default, its
// field, its control in the configure dialog and its command-line option, in
// the order the dialog writes them. The settings are kept as unsigned
// decimal text; a value is held as its signed 16-bit reading, so "65535" is -1.
#include "host/host.h"
#include "savers/dripfall/dripfall.h"

DRIPFALLSETTINGS DripfallSettings;

// The speed field takes four digits; the block's fields scroll, so any
// unsigned 16-bit number can be typed.
const SAVERSETTING SaverSettings[] = {
    {"speed", 50, SettingField(DripfallSettings.speed), IDC_SPEED, SETTING_NUMBER, "speed", 9999},
    {"BlockWidth", 150, SettingField(DripfallSettings.blockWidth), IDC_BLOCK_WIDTH, SETTING_NUMBER,
     "block-width", 65535},
    {"BlockHeight", 50, SettingField(DripfallSettings.blockHeight), IDC_BLOCK_HEIGHT,
     SETTING_NUMBER, "block-height", 65535},
    {PWProtectedKeyName, 0, SettingField(DripfallSettings.passwordProtected),
     IDC_PASSWORD_PROTECTED, SETTING_CHECK_BOX, nullptr, 1},
    {"Wobble", 1, SettingField(DripfallSettings.wobble), IDC_WOBBLE, SETTING_CHECK_BOX, "wobble",
     1},
    {"Melt", 1, SettingField(DripfallSettings.melt), IDC_MELT, SETTING_CHECK_BOX, "melt", 1},
    {"Quarter", 1, SettingField(DripfallSettings.quarter), IDC_QUARTER, SETTING_CHECK_BOX,
     "quarter", 1},
    {"Vertical", 1, SettingField(DripfallSettings.verticalSplit), IDC_VERTICAL, SETTING_CHECK_BOX,
     "vertical-split", 1},
    {"Horizontal", 1, SettingField(DripfallSettings.horizontalSplit), IDC_HORIZONTAL,
     SETTING_CHECK_BOX, "horizontal-split", 1},
    {nullptr, 0, nullptr, 0, SETTING_NUMBER, nullptr, 0},
};

void ReadDripfallSettings() { ReadSaverSettings(); }
