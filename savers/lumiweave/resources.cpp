// The LOOMER module: its definition, exports, string table and dialogs.
#include "host/host.h"
#include "host/saver_resources.h"
#include "password/password.h"
#include "password/templates.h"
#include "savers/lumiweave/lumiweave.h"

namespace {

// Gathers the constant data that makes this saver a loadable module and ties it together in
// w16ProgramModule, which points at the description, strings and dialogs defined before it.
// Nothing here runs by itself: the window procedure loads the strings on WM_CREATE before it reads
// the settings, and the configure dialog's control ids are the ones SaverSettings pairs with its
// keys. An id changed in one table must change in the other.
constexpr auto kStrings = SaverStringTable(
    "The value for Old Password is not correct.\n\nCheck your screen-saver password, and then try "
    "again.",
    "ScreenSaver.Lumiweave");

// Dialog 2003, the configure dialog, in tab order.
constexpr W16DLGITEM kConfigureItems[] = {
    {0, "STATIC", "&Time interval:", 5, 5, 45, 10, kChild | SS_LEFT},
    {IDC_SPEED, "EDIT", "", 55, 5, 26, 12, kChild | ES_LEFT | WS_BORDER | WS_TABSTOP},
    {0, "STATIC", "ms", 85, 6, 12, 10, kChild | SS_LEFT},
    {IDOK, "BUTTON", "OK", 5, 65, 50, 16, kChild | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
    {IDCANCEL, "BUTTON", "Cancel", 70, 65, 50, 16, kChild | BS_PUSHBUTTON | WS_TABSTOP},
    {IDC_PASSWORD_OPTIONS, "BUTTON", "Password Options", 5, 25, 180, 32, kChild | BS_GROUPBOX},
    {IDC_SET_PASSWORD, "BUTTON", "&Set Password...", 105, 35, 75, 16,
     kChild | BS_PUSHBUTTON | WS_TABSTOP},
    {IDC_PASSWORD_PROTECTED, "BUTTON", "&Password Protected", 10, 40, 78, 10,
     kChild | BS_AUTOCHECKBOX | WS_TABSTOP},
    {IDC_ABOUT, "BUTTON", "&About...", 135, 65, 50, 16, kChild | BS_PUSHBUTTON | WS_TABSTOP},
    {IDC_RIBBON_WIDTH, "EDIT", "", 170, 5, 14, 12,
     kChild | ES_LEFT | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {IDC_RIBBON_WIDTH_LABEL, "STATIC", "Ribbon &width", 120, 5, 45, 10,
     kChild | SS_LEFT | WS_GROUP},
};
// The styles the configure template gives its controls, checked here so a
// change to the table cannot alter them unseen.
static_assert(kConfigureItems[1].style == 0x50810000 && kConfigureItems[3].style == 0x50030001 &&
              kConfigureItems[4].style == 0x50010000 && kConfigureItems[5].style == 0x50000007 &&
              kConfigureItems[7].style == 0x50010003 && kConfigureItems[9].style == 0x50810080 &&
              kConfigureItems[10].style == 0x50020000 && kConfigureItems[0].style == 0x50000000);

// The items are placed in dialog units inside this 188 by 84 area, so a moved control has to stay
// within it: the group box ends at 5 + 180 = 185 across, the bottom buttons at 65 + 16 = 81 down.
constexpr W16DLGTEMPLATE kConfigureTemplate = {
    DLG_SCRNSAVECONFIGURE, kConfigureStyle, 34, 32, 188, 84, "Lumiweave", "Helv", 8,
    kConfigureItems,
};

// Holds addresses, not copies, so each template must have static storage; only the last is defined
// here.
constexpr const W16DLGTEMPLATE* kDialogs[] = {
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
const char InvalidPasswordText[] =
    "Incorrect password;\n\nCheck your screen saver password and try again.";
const int16_t PromptIconWidth = 32, PromptIconHeight = 32;
const int16_t NoticeIconWidth = 0, NoticeIconHeight = 0;

W16_MODULE_DESCRIPTION(kDescription, "SCRNSAVE :Lumiweave");

// A namespace-scope const is private to its file unless an earlier declaration says extern, so
// other files can link to this name only through an included header's declaration.
const W16MODULEDEF w16ProgramModule = {
    "LOOMER", kDescription, 4000, 5000, SaverExports, kStrings, kDialogs,
};
