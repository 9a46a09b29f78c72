// The settings table: each key of the saver section with its default, its
// field, its control in the configure dialog and its command-line option, in
// the order the dialog writes them. Every value is used as it is: no range
// is enforced beyond what the fields let the user type.
#include "host/host.h"
#include "savers/lumiweave/lumiweave.h"

// Either field takes any unsigned 16-bit number.
const SAVERSETTING SaverSettings[] = {
    {"Speed", 50, SettingField(LumiweaveState.Speed), IDC_SPEED, SETTING_NUMBER, "speed", 65535},
    {"RibbonWidth", 3, SettingField(LumiweaveState.RibbonWidth), IDC_RIBBON_WIDTH, SETTING_NUMBER,
     "ribbon-width", 65535},
    {PWProtectedKeyName, 0, SettingField(LumiweaveState.PWProtected), IDC_PASSWORD_PROTECTED,
     SETTING_CHECK_BOX, nullptr, 1},
    {nullptr, 0, nullptr, 0, SETTING_NUMBER, nullptr, 0},
};

void ReadLumiweaveSettings() { ReadSaverSettings(); }
