// Control ids of the three password dialogs.
#pragma once

#include "w16/w16.h"

// The Change Password dialog enables and disables labels together with their fields, so they need
// ids of their own.
constexpr int16_t IDC_OLD_PASSWORD_LABEL = 100;
constexpr int16_t IDC_NEW_PASSWORD_LABEL = 101;
constexpr int16_t IDC_RETYPE_PASSWORD_LABEL = 102;
constexpr int16_t IDC_PROMPT_PASSWORD_LABEL = 103;
constexpr int16_t IDC_OLD_PASSWORD = 104;
constexpr int16_t IDC_NEW_PASSWORD = 105;
constexpr int16_t IDC_RETYPE_PASSWORD = 106;
constexpr int16_t IDC_PROMPT_PASSWORD = 107;
constexpr int16_t IDC_DIALOG_ICON = 108;
constexpr int16_t IDC_PASSWORD_HELP = 109;

// The templates of the three dialogs.
constexpr WORD DLG_CHANGE_PASSWORD = 2000;
constexpr WORD DLG_GET_PASSWORD = 2001;
constexpr WORD DLG_INVALID_PASSWORD = 2002;

// One less than kPasswordBufferSize (21), which leaves room for the terminator when a full field
// is read.
constexpr WORD kPasswordFieldLimit = 20;
constexpr DWORD kPasswordHelpContext = 9000;
