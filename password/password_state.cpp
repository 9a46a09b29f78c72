/*
 * Storage for the help message number and the shared strings, zero and empty until the host fills
 * them.
 */
#include "password/password.h"

UINT HelpMessage;
char ProfileFileName[13];
char SharedSectionName[22];
char PasswordKeyName[16];
char PasswordMismatchText[255];
char ChangePasswordCaption[30];
char OldPasswordWrongText[255];
char HelpNoMemoryText[255];
char HelpFileName[13];
