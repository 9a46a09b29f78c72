// The settings are kept as unsigned decimal text; a value is held as its
// signed 16-bit reading, so "65535" is -1.
#include "host/host.h"
#include "savers/dripfall/dripfall.h"

DRIPFALLSETTINGS DripfallSettings;

namespace {

int16_t ReadSetting(LPCSTR key, int16_t defaultValue) {
  return static_cast<int16_t>(
      GetPrivateProfileInt(SaverSectionName, key, defaultValue, ProfileFileName));
}

}  // namespace

void LoadDripfallSettings() {
  DripfallSettings.speed = ReadSetting("speed", 50);
  DripfallSettings.passwordProtected = ReadSetting(PWProtectedKeyName, 0);
  DripfallSettings.wobble = ReadSetting("Wobble", 1);
  DripfallSettings.melt = ReadSetting("Melt", 1);
  DripfallSettings.quarter = ReadSetting("Quarter", 1);
  DripfallSettings.verticalSplit = ReadSetting("Vertical", 1);
  DripfallSettings.horizontalSplit = ReadSetting("Horizontal", 1);
  DripfallSettings.blockWidth = ReadSetting("BlockWidth", 150);
  DripfallSettings.blockHeight = ReadSetting("BlockHeight", 50);
}
