// The password dialogs' templates. Labels are left-aligned and each starts a
// group; the fields are masked, bordered tab stops without horizontal
// scrolling; the buttons are tab stops. Item order is the tab order.
#include "password/templates.h"

#include "password/dialog_ids.h"

namespace {

constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
constexpr LPCSTR kFont = "MS Sans Serif";
constexpr WORD kPointSize = 8;

constexpr DWORD kLabel = kChild | SS_LEFT | WS_GROUP;
constexpr DWORD kField = kChild | ES_LEFT | ES_PASSWORD | WS_BORDER | WS_TABSTOP;
constexpr DWORD kButton = kChild | BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kDefaultButton = kChild | BS_DEFPUSHBUTTON | WS_TABSTOP;
constexpr DWORD kIcon = kChild | SS_ICON;

constexpr W16DLGITEM kChangePasswordItems[] = {
    {IDC_OLD_PASSWORD_LABEL, "STATIC", "&Old Password:", 4, 3, 80, 14, kLabel},
    {IDC_OLD_PASSWORD, "EDIT", "", 84, 3, 80, 14, kField},
    {IDC_NEW_PASSWORD_LABEL, "STATIC", "&New Password:", 4, 21, 80, 14, kLabel},
    {IDC_NEW_PASSWORD, "EDIT", "", 84, 21, 80, 14, kField},
    {IDC_RETYPE_PASSWORD_LABEL, "STATIC", "&Retype New Password:", 4, 39, 80, 14, kLabel},
    {IDC_RETYPE_PASSWORD, "EDIT", "", 84, 39, 80, 14, kField},
    {IDOK, "BUTTON", "OK", 4, 59, 40, 14, kDefaultButton},
    {IDC_PASSWORD_HELP, "BUTTON", "&Help", 64, 59, 40, 14, kButton},
    {IDCANCEL, "BUTTON", "Cancel", 124, 59, 40, 14, kButton},
};

// The icon sizes come from the program's resources, so these two lists are
// filled in before main rather than at compile time.
const W16DLGITEM kPasswordPromptItems[] = {
    {kNoId, "STATIC", PasswordPromptText, 31, 3, 140, 40, kLabel},
    {IDC_PROMPT_PASSWORD_LABEL, "STATIC", "Password:", 31, 45, 40, 14, kLabel},
    {IDC_PROMPT_PASSWORD, "EDIT", "", 71, 45, 80, 14, kField},
    {IDOK, "BUTTON", "OK", 31, 66, 40, 14, kDefaultButton},
    {IDCANCEL, "BUTTON", "Cancel", 111, 66, 40, 14, kButton},
    {IDC_DIALOG_ICON, "STATIC", "", 3, 3, PromptIconWidth, PromptIconHeight, kIcon},
};

const W16DLGITEM kInvalidPasswordItems[] = {
    {IDC_DIALOG_ICON, "STATIC", "", 3, 3, NoticeIconWidth, NoticeIconHeight, kIcon},
    {kNoId, "STATIC", InvalidPasswordText, 40, 3, 130, 40, kLabel},
    {IDOK, "BUTTON", "OK", 70, 50, 40, 14, kDefaultButton},
};

}  // namespace

const W16DLGTEMPLATE ChangePasswordTemplate = {
    DLG_CHANGE_PASSWORD, kDialogStyle,        8, 16, 174, 79, "Change Password", kFont,
    kPointSize,          kChangePasswordItems};

const W16DLGTEMPLATE PasswordPromptTemplate = {
    DLG_GET_PASSWORD, kDialogStyle,        250, 175, 170, 96, PasswordPromptCaption, kFont,
    kPointSize,       kPasswordPromptItems};

const W16DLGTEMPLATE InvalidPasswordTemplate = {
    DLG_INVALID_PASSWORD, kDialogStyle,         8, 16, 174, 79, "<name of screen saver>", kFont,
    kPointSize,           kInvalidPasswordItems};
