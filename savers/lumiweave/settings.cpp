// The saver's settings, read from its section of the profile file.
#include "host/host.h"
#include "savers/lumiweave/lumiweave.h"

void ReadLumiweaveSettings() {
  LUMIWEAVESTATE& s = LumiweaveState;
  s.Speed = GetPrivateProfileInt(SaverSectionName, "Speed", 50, ProfileFileName);
  s.RibbonWidth = GetPrivateProfileInt(SaverSectionName, "RibbonWidth", 3, ProfileFileName);
  s.PWProtected = GetPrivateProfileInt(SaverSectionName, PWProtectedKeyName, 0, ProfileFileName);
}
