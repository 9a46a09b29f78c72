// The saver's settings table at work: one reader, one writer and the
// configure dialog's two directions, so that no key is spelled twice.
#include "host/host.h"

void ReadSaverSettings() {
  for (const SAVERSETTING* s = SaverSettings; s->key; ++s) {
    *s->field = static_cast<WORD>(GetPrivateProfileInt(
        SaverSectionName, s->key, static_cast<int16_t>(s->defaultValue), ProfileFileName));
  }
}

BOOL WriteSaverSettings() {
  for (const SAVERSETTING* s = SaverSettings; s->key; ++s) {
    if (!WriteProfileNumber(SaverSectionName, s->key, *s->field)) return FALSE;
  }
  return TRUE;
}

// A check box's field is made 0 or 1 as it is shown, so that the box, the
// field and what OK stores agree whatever nonzero value the file held.
void ShowSaverSettings(HWND dialog) {
  for (const SAVERSETTING* s = SaverSettings; s->key; ++s) {
    if (s->control == SETTING_NUMBER) {
      SetDlgItemInt(dialog, s->controlId, *s->field, FALSE);
    } else {
      *s->field = *s->field != 0 ? 1 : 0;
      CheckDlgButton(dialog, s->controlId, *s->field);
    }
  }
}

// Text that is no unsigned number gives 0, and 0 is what gets stored.
void TakeSaverSettings(HWND dialog) {
  for (const SAVERSETTING* s = SaverSettings; s->key; ++s) {
    *s->field = s->control == SETTING_NUMBER
                    ? GetDlgItemInt(dialog, s->controlId, nullptr, FALSE)
                    : (IsDlgButtonChecked(dialog, s->controlId) != 0 ? 1 : 0);
  }
}

void SaveSettingsAndEnd(HWND dialog) {
  TakeSaverSettings(dialog);
  if (!WriteSaverSettings()) {
    MessageBox(dialog, SettingsNotSavedText, SaverDisplayName, MB_OK | MB_ICONHAND);
    return;
  }
  EndDialog(dialog, 1);
}
