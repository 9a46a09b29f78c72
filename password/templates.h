// The templates of the three password dialogs (2000 to 2002). Their layout is
// the same in every program; the prompt's and the notice's texts and icon
// sizes are each program's own, defined with its resources.
#pragma once

#include "w16/module.h"
#include "w16/w16.h"

// How the dialog templates are written: named styles on every visible child
// control, and kNoId for the texts nothing addresses.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr WORD kNoId = 0xFFFF;

extern const W16DLGTEMPLATE ChangePasswordTemplate;   // 2000
extern const W16DLGTEMPLATE PasswordPromptTemplate;   // 2001
extern const W16DLGTEMPLATE InvalidPasswordTemplate;  // 2002

// Defined by each program (include this header there so they link).
extern const char PasswordPromptCaption[];  // replaced by the display name when shown
extern const char PasswordPromptText[];
extern const char InvalidPasswordText[];
extern const int16_t PromptIconWidth, PromptIconHeight;  // dialog units
extern const int16_t NoticeIconWidth, NoticeIconHeight;
