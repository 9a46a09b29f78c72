// The TESTSAVR module: definition, exports, string table, the configure
// dialog and the texts of the password dialogs.
#include "host/host.h"
#include "host/saver_resources.h"
#include "password/password.h"
#include "password/templates.h"
#include "test_saver.h"

const char PasswordPromptCaption[] = "<name of screen saver>";
const char PasswordPromptText[] =
    "The screen saver you are using is password protected.  You must type in the screen saver "
    "password to turn off the screen saver.";
const char InvalidPasswordText[] =
    "Incorrect password;\n\nCheck your screen saver password and try again.";
const int16_t PromptIconWidth = 32;
const int16_t PromptIconHeight = 32;
const int16_t NoticeIconWidth = 18;
const int16_t NoticeIconHeight = 20;

namespace {

// Evaluated at compile time, so the table needs no set-up at run time.
constexpr auto kStrings = SaverStringTable(
    "The value for Old Password is not correct.\n\nCheck your screen-saver password, and then try "
    "again.",
    "ScreenSaver.TestSaver");

// The order matters: it is the order of the Tab key, and the label's Alt+N goes to the control
// after it, the name field. The ids of the buttons are those SCREENSAVERCONFIGUREDIALOG handles in
// WM_COMMAND.
constexpr W16DLGITEM kConfigureItems[] = {
    {kNoId, "STATIC", "&Name:", 6, 8, 30, 10, kChild | SS_LEFT | WS_GROUP},
    {test_saver::IDC_CONFIGURE_NAME, "EDIT", "", 40, 6, 80, 12,
     kChild | ES_LEFT | WS_BORDER | WS_TABSTOP},
    {test_saver::IDC_SET_PASSWORD, "BUTTON", "&Set Password...", 6, 26, 70, 14,
     kChild | BS_PUSHBUTTON | WS_TABSTOP},
    {IDOK, "BUTTON", "OK", 6, 46, 40, 14, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP},
    {IDCANCEL, "BUTTON", "Cancel", 80, 46, 40, 14, kChild | BS_PUSHBUTTON | WS_TABSTOP},
};

// Placed at 20, 20 and 126 by 66 dialog units in size. The items must fit inside: Cancel ends at
// 80 + 40 = 120 across and 46 + 14 = 60 down. DS_SETFONT goes with the font name and point size.
constexpr W16DLGTEMPLATE kConfigureTemplate = {
    DLG_SCRNSAVECONFIGURE,
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    20,
    20,
    126,
    66,
    "Test Saver Setup",
    "MS Sans Serif",
    8,
    kConfigureItems};

// The three password templates come from the password headers; the configure dialog is this
// module's own.
constexpr const W16DLGTEMPLATE* kDialogs[] = {
    &ChangePasswordTemplate,
    &PasswordPromptTemplate,
    &InvalidPasswordTemplate,
    &kConfigureTemplate,
};

}  // namespace

W16_MODULE_DESCRIPTION(kDescription, "SCRNSAVE :Test Saver");

// Must follow the W16_MODULE_DESCRIPTION line, which is given the name kDescription used here.
const W16MODULEDEF w16ProgramModule = {
    "TESTSAVR", kDescription, 4000, 5000, SaverExports, kStrings, kDialogs,
};
