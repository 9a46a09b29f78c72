#include "host/host.h"

HINSTANCE SaverInstance;
HWND SaverWindow;
UINT HelpMessage;
HOOKPROC HelpHookInstance;
HOOKPROC NextHelpHook;
int16_t CursorCaptured;
POINT FirstCursorPos;
int16_t PasswordPromptOpen;

char PWProtectedKeyName[22];
char ProfileFileName[13];
char SharedSectionName[22];
char PasswordKeyName[16];
char PasswordMismatchText[255];
char ChangePasswordCaption[30];
char OldPasswordWrongText[255];
char SaverSectionName[40];
char HelpNoMemoryText[255];
char HelpFileName[13];
