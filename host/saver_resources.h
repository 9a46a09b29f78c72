// What every saver program carries alike: its exported procedures with their
// ordinals, and the string table of the shared strings, in which programs
// differ only by the old-password message and the saver section.
#pragma once

#include <array>

#include "host/host.h"
#include "password/templates.h"

extern const W16EXPORT SaverExports[7];

// How the dialog templates are written (kChild, kNoId): password/templates.h.
// Dialog 2003 of every saver: a visible pop-up with caption, system menu and
// modal frame, its font given.
constexpr DWORD kConfigureStyle =
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
static_assert(kConfigureStyle == 0x90C800C0);

constexpr std::array<W16STRING, 10> SaverStringTable(LPCSTR oldPasswordWrongText,
                                                     LPCSTR saverSectionName) {
  return {{
      {IDS_PWPROTECTED_KEY, "PWProtected"},
      {IDS_PROFILE_FILE, "control.ini"},
      {IDS_SHARED_SECTION, "ScreenSaver"},
      {IDS_PASSWORD_KEY, "Password"},
      {IDS_PASSWORD_MISMATCH,
       "The values for New Password and Retype New Password do not match.\n\nTry again."},
      {IDS_CHANGE_PASSWORD_CAPTION, "Change Password"},
      {IDS_OLD_PASSWORD_WRONG, oldPasswordWrongText},
      {IDS_SAVER_SECTION, saverSectionName},
      {IDS_HELP_NO_MEMORY,
       "Not enough memory to start Help.\n\nQuit one or more applications to increase available "
       "memory, and then try again."},
      {IDS_HELP_FILE, "control.hlp"},
  }};
}
