/*
 * Defines the host's shared globals once; other files reach them through host/host.h.
 */
#include "host/host.h"

HINSTANCE SaverInstance;
HWND SaverWindow;
HOOKPROC HelpHookInstance;
HOOKPROC NextHelpHook;
int16_t CursorCaptured;
POINT FirstCursorPos;
int16_t PasswordPromptOpen;

char PWProtectedKeyName[22];
char SaverSectionName[40];
