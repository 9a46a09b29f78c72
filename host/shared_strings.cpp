// The shared strings and the one profile writer of the host.
#include "host/host.h"

// Needs SaverInstance set first, since every string comes from that module's resources. Each call
// passes its buffer's own size, so a longer string is cut rather than overrunning.
// IDS_SAVER_SECTION is not loaded here: WinMain fetches it early.
void LoadSaverStrings() {
  LoadString(SaverInstance, IDS_PWPROTECTED_KEY, PWProtectedKeyName, sizeof PWProtectedKeyName);
  LoadString(SaverInstance, IDS_PROFILE_FILE, ProfileFileName, sizeof ProfileFileName);
  LoadString(SaverInstance, IDS_SHARED_SECTION, SharedSectionName, sizeof SharedSectionName);
  LoadString(SaverInstance, IDS_PASSWORD_KEY, PasswordKeyName, sizeof PasswordKeyName);
  LoadString(SaverInstance, IDS_PASSWORD_MISMATCH, PasswordMismatchText,
             sizeof PasswordMismatchText);
  LoadString(SaverInstance, IDS_CHANGE_PASSWORD_CAPTION, ChangePasswordCaption,
             sizeof ChangePasswordCaption);
  LoadString(SaverInstance, IDS_OLD_PASSWORD_WRONG, OldPasswordWrongText,
             sizeof OldPasswordWrongText);
  LoadString(SaverInstance, IDS_HELP_FILE, HelpFileName, sizeof HelpFileName);
  LoadString(SaverInstance, IDS_HELP_NO_MEMORY, HelpNoMemoryText, sizeof HelpNoMemoryText);
}

// The largest WORD, 65535, takes five digits, well within the buffer. The write's result is passed
// on, and WriteSaverSettings stops at the first 0.
BOOL WriteProfileNumber(LPCSTR section, LPCSTR key, WORD value) {
  char text[40];
  wsprintf(text, "%u", value);
  return WritePrivateProfileString(section, key, text, ProfileFileName);
}
