// The SLUDGER module: its definition, exports, string table and the
// configure dialog's template.
#include "host/host.h"
#include "host/saver_resources.h"
#include "password/password.h"
#include "password/templates.h"
#include "savers/dripfall/dripfall.h"

namespace {

// The arguments go by position: first the complaint about a wrong old password, then the
// control.ini section that holds the settings. Renaming the section leaves the stored values
// behind, so the defaults of the settings table apply again.
constexpr auto kStrings = SaverStringTable(
    "The value for Old Password is not correct.\n\nCheck your sludger-saver password, and then try "
    "again.",
    "ScreenSaver.Dripfall");

// Tab order is the order of this list, so the speed field must stay the first tab stop to receive
// the initial focus. Ids tie the controls to the settings table; an id changed on one side only
// loses its setting. Positions and sizes are in dialog units.
constexpr W16DLGITEM kConfigureItems[] = {
    {0, "STATIC", "&Speed:", 10, 65, 25, 10, kChild | SS_LEFT},
    {IDC_SPEED, "EDIT", "", 40, 65, 20, 12, kChild | ES_LEFT | WS_BORDER | WS_TABSTOP},
    {IDOK, "BUTTON", "OK", 5, 130, 39, 16, kChild | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
    {IDCANCEL, "BUTTON", "Cancel", 80, 130, 40, 16, kChild | BS_PUSHBUTTON | WS_TABSTOP},
    {IDC_PASSWORD_OPTIONS, "BUTTON", "Password Options", 5, 90, 190, 32, kChild | BS_GROUPBOX},
    {IDC_SET_PASSWORD, "BUTTON", "&Set Password...", 116, 100, 75, 16,
     kChild | BS_PUSHBUTTON | WS_TABSTOP},
    {IDC_PASSWORD_PROTECTED, "BUTTON", "&Password Protected", 16, 105, 78, 10,
     kChild | BS_AUTOCHECKBOX | WS_TABSTOP},
    {IDC_ABOUT, "BUTTON", "&About...", 155, 130, 40, 16, kChild | BS_PUSHBUTTON | WS_TABSTOP},
    {IDC_MELT, "BUTTON", "&Dripfall", 140, 15, 50, 10, kChild | BS_AUTOCHECKBOX | WS_TABSTOP},
    {IDC_QUARTER, "BUTTON", "&Quarter", 75, 15, 45, 10, kChild | BS_AUTOCHECKBOX | WS_TABSTOP},
    {IDC_VERTICAL, "BUTTON", "&Vertical Split", 10, 30, 60, 10,
     kChild | BS_AUTOCHECKBOX | WS_TABSTOP},
    {IDC_HORIZONTAL, "BUTTON", "&Horizontal Split", 75, 30, 65, 10,
     kChild | BS_AUTOCHECKBOX | WS_TABSTOP},
    {kNoId, "BUTTON", "Screen &FX", 5, 0, 190, 45, kChild | BS_GROUPBOX},
    {IDC_BLOCK_WIDTH, "EDIT", "", 105, 65, 20, 12,
     kChild | ES_LEFT | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {IDC_BLOCK_HEIGHT, "EDIT", "", 170, 65, 20, 12,
     kChild | ES_LEFT | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {kNoId, "STATIC", "&Width:", 75, 65, 25, 10, kChild | SS_LEFT | WS_GROUP},
    {kNoId, "STATIC", "&Height:", 140, 65, 25, 12, kChild | SS_LEFT | WS_GROUP},
    {kNoId, "BUTTON", "Smudge &Block", 5, 50, 190, 35, kChild | BS_GROUPBOX},
    {IDC_WOBBLE, "BUTTON", "Block w&obble", 10, 15, 64, 9, kChild | BS_AUTOCHECKBOX | WS_TABSTOP},
};

// The size leaves a narrow margin round the items: the group boxes end at 5 + 190 = 195 of 199,
// the bottom buttons at 130 + 16 = 146 of 149. Another row of controls needs a greater height.
constexpr W16DLGTEMPLATE kConfigureTemplate = {
    DLG_SCRNSAVECONFIGURE, kConfigureStyle, 34, 32, 199, 149, "Screen Saver", "Helv", 8,
    kConfigureItems};

constexpr const W16DLGTEMPLATE* kDialogs[] = {
    &ChangePasswordTemplate,
    &PasswordPromptTemplate,
    &InvalidPasswordTemplate,
    &kConfigureTemplate,
};

}  // namespace

// This program's texts of the password prompt and the incorrect-password notice.
const char PasswordPromptCaption[] = "<name of screen saver>";
// The compiler joins the two literals, so the space ending the first one keeps the words apart.
const char PasswordPromptText[] =
    "The sludger saver you are using is password protected.  You must type in the sludger "
    "saver password to turn off the sludger saver.";
const char InvalidPasswordText[] =
    "Incorrect password;\n\nCheck your sludger saver password and try again.";
const int16_t PromptIconWidth = 18, PromptIconHeight = 20;
const int16_t NoticeIconWidth = 18, NoticeIconHeight = 20;

// Windows 3.x recognises a screen saver by the SCRNSAVE prefix and lists the text after the colon.
W16_MODULE_DESCRIPTION(kDescription, "SCRNSAVE :Dripfall");

// The tables above are private to this file and leave it only through this record, whose
// initialisers go by position.
const W16MODULEDEF w16ProgramModule = {
    "SLUDGER", kDescription, 4000, 5000, SaverExports, kStrings, kDialogs,
};
