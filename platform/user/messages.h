// Internal seams of the message layer shared by the files of user/.
#pragma once

#include <memory>
#include <vector>

#include "user/window.h"

namespace w16::user {

void AddTopLevel(HWND hwnd);
void RemoveTopLevel(HWND hwnd);
std::vector<std::unique_ptr<WindowClass>>& Classes();

// Cleanup when a window goes away.
void RemoveTimersOf(HWND hwnd);
void RemovePostedFor(HWND hwnd);
void ForgetWindowInput(HWND hwnd);  // focus, capture, activation

// Ends the run: every message loop sees WM_QUIT from now on.
void StopRun(int exitCode);
bool RunStopped();
int RunExitCode();
// Ends the run as asked from outside (exit code 0); a signal that asked is
// kept, so the process can end by it once it has cleaned up.
void StopRunBySignal(int signal);
int RunEndSignal();  // 0 unless a signal ended the run

// Shows the screen if anything changed since it was last shown.
void PresentIfChanged();
// The same for the program's last frame, which the backend is told is the
// last (DisplayBackend::LastFramePresented).
void PresentLastFrame();
// Tells the backend about the visible top-level windows if anything about
// them changed since it was last told.
void ReportTopLevels();
void ResetTopLevelReport();
// The active window's controls for the backend (control_report.cpp).
void ReportActiveControls();
void ResetControlReport();

// Save-bits popups: what the screen showed before the popup appeared.
void SaveBitsUnder(Window& w);
bool RestoreBitsUnder(Window& w);

void ResetMessages();
void ResetInput();
void ResetHooks();
void ResetMenus();
void DestroyMenuObject(HMENU menu);
void RegisterControlClasses();

// Activation that the platform itself drives.
void ActivateApp(bool active);

}  // namespace w16::user
