// The BOUNCER module: its definition, exports, string table, the configure
// dialog's template and the texts of the password dialogs.
#include "host/saver_resources.h"
#include "password/templates.h"
#include "savers/bounce/bounce.h"

namespace {

// The saver's own strings: the Change Password dialog's complaint and the
// saver's section of control.ini.
constexpr auto kStrings = SaverStringTable(
    "The value for Old Password is not correct.\n\nCheck your screen saver password, and then try "
    "again.",
    "ScreenSaver.Bounce");

constexpr W16DLGITEM kConfigureItems[] = {
    {kNoId, "STATIC", "S&ize:", 8, 10, 30, 10, kChild | SS_LEFT},
    {IDC_SIZE, "EDIT", "", 44, 8, 24, 12, kChild | ES_LEFT | WS_BORDER | WS_TABSTOP},
    {kNoId, "STATIC", "&Speed:", 8, 26, 30, 10, kChild | SS_LEFT},
    {IDC_SPEED, "EDIT", "", 44, 24, 24, 12, kChild | ES_LEFT | WS_BORDER | WS_TABSTOP},
    {IDC_TRAIL, "BUTTON", "Leave a &trail", 80, 10, 60, 10, kChild | BS_AUTOCHECKBOX | WS_TABSTOP},
    {IDC_PASSWORD_PROTECTED, "BUTTON", "&Password Protected", 8, 44, 78, 10,
     kChild | BS_AUTOCHECKBOX | WS_TABSTOP},
    {IDC_SET_PASSWORD, "BUTTON", "Set Pass&word...", 90, 42, 60, 14,
     kChild | BS_PUSHBUTTON | WS_TABSTOP},
    {IDOK, "BUTTON", "OK", 8, 64, 40, 14, kChild | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
    {IDCANCEL, "BUTTON", "Cancel", 110, 64, 40, 14, kChild | BS_PUSHBUTTON | WS_TABSTOP},
};

constexpr W16DLGTEMPLATE kConfigureTemplate = {
    DLG_SCRNSAVECONFIGURE, kConfigureStyle, 30, 30, 158, 84, "Bounce Setup", "Helv", 8,
    kConfigureItems};

constexpr const W16DLGTEMPLATE* kDialogs[] = {
    &ChangePasswordTemplate,
    &PasswordPromptTemplate,
    &InvalidPasswordTemplate,
    &kConfigureTemplate,
};

}  // namespace

// This program's texts of the password prompt and the incorrect-password notice.
const char PasswordPromptCaption[] = "Bounce";
const char PasswordPromptText[] =
    "The screen saver is password protected.  Type the screen saver password to turn it off.";
const char InvalidPasswordText[] = "Incorrect password;\n\nCheck the password and try again.";
const int16_t PromptIconWidth = 32, PromptIconHeight = 32;
const int16_t NoticeIconWidth = 18, NoticeIconHeight = 20;

W16_MODULE_DESCRIPTION(kDescription, "SCRNSAVE :Bounce");

const W16MODULEDEF w16ProgramModule = {
    "BOUNCER", kDescription, 4000, 5000, SaverExports, kStrings, kDialogs,
};
