// The LOOMER module: its definition, exports, string table and dialogs.
#include "host/host.h"
#include "host/saver_resources.h"
#include "password/password.h"
#include "password/templates.h"
#include "savers/lumiweave/lumiweave.h"

namespace {


constexpr auto kStrings = SaverStringTable(
    "The value for Old Password is not correct.\n\nCheck your screen-saver password, and then try again.",
    "ScreenSaver.Lumiweave");

// Dialog 2003, the configure dialog, in tab order. The group box and the
// last static share id 1005; neither is addressed by id.
constexpr W16DLGITEM kConfigureItems[] = {
    {0, "STATIC", "&Time interval:", 5, 5, 45, 10, 0x50000000},
    {101, "EDIT", "", 55, 5, 26, 12, 0x50810000},
    {0, "STATIC", "ms", 85, 6, 12, 10, 0x50000000},
    {1, "BUTTON", "OK", 5, 65, 50, 16, 0x50030001},
    {2, "BUTTON", "Cancel", 70, 65, 50, 16, 0x50010000},
    {1005, "BUTTON", "Password Options", 5, 25, 180, 32, 0x50000007},
    {109, "BUTTON", "&Set Password...", 105, 35, 75, 16, 0x50010000},
    {108, "BUTTON", "&Password Protected", 10, 40, 78, 10, 0x50010003},
    {111, "BUTTON", "&About...", 135, 65, 50, 16, 0x50010000},
    {1006, "EDIT", "", 170, 5, 14, 12, 0x50810080},
    {1005, "STATIC", "Ribbon &width", 120, 5, 45, 10, 0x50020000},
};

const W16DLGTEMPLATE kConfigureTemplate = {
    DLG_SCRNSAVECONFIGURE, 0x90C800C0, 34, 32, 188, 84, "Lumiweave", "Helv", 8, kConfigureItems,
};

const W16DLGTEMPLATE* const kDialogs[] = {
    &ChangePasswordTemplate,
    &PasswordPromptTemplate,
    &InvalidPasswordTemplate,
    &kConfigureTemplate,
};

}  // namespace

// This program's texts of the password prompt and the incorrect-password notice.
const char PasswordPromptCaption[] = "<name of screensaver>";
const char PasswordPromptText[] =
    "The screen saver you are using is password protected.  You must type in the screen "
    "saver password to turn off the screen saver.";
const char InvalidPasswordText[] = "Incorrect password;\n\nCheck your screen saver password and try again.";
const int16_t PromptIconWidth = 32, PromptIconHeight = 32;
const int16_t NoticeIconWidth = 0, NoticeIconHeight = 0;

const W16MODULEDEF w16ProgramModule = {
    "LOOMER", "SCRNSAVE :Lumiweave", 4000, 5000, SaverExports, kStrings, kDialogs,
};
