// The settings table: each key of the saver section with its default, its
// field, its control in the configure dialog, its command-line option and
// its highest value. The host reads, writes, shows and parses them from
// this table alone.
#include "savers/bounce/bounce.h"

BOUNCESETTINGS BounceSettings;

const SAVERSETTING SaverSettings[] = {
    {"Size", 24, SettingField(BounceSettings.size), IDC_SIZE, SETTING_NUMBER, "size", 200},
    {"Speed", 4, SettingField(BounceSettings.speed), IDC_SPEED, SETTING_NUMBER, "speed", 50},
    {"Trail", 0, SettingField(BounceSettings.trail), IDC_TRAIL, SETTING_CHECK_BOX, "trail", 1},
    {PWProtectedKeyName, 0, SettingField(BounceSettings.passwordProtected), IDC_PASSWORD_PROTECTED,
     SETTING_CHECK_BOX, nullptr, 1},
    {nullptr, 0, nullptr, 0, SETTING_NUMBER, nullptr, 0},
};
