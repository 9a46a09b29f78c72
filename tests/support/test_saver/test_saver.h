// A small saver that leaves the desktop picture as it is, for running the
// host and the password dialogs end to end. Tests read and set these.
#pragma once

#include "host/host.h"

namespace test_saver {

constexpr int16_t IDC_CONFIGURE_NAME = 110;
constexpr int16_t IDC_SET_PASSWORD = 109;
constexpr char kHelpText[] = "The test saver shows the desktop as it is.";

extern BOOL PrepareResult;   // what PrepareConfigureDialog returns; 1 by default
extern int ConfigureRuns;    // how often dialog 2003 opened
extern HWND ConfigureOwner;  // the owner of the last dialog 2003
extern WORD Count;           // settings "Count" (--count, 0 to 500) and "Flag" (--flag)
extern WORD Flag;
void Reset();

}  // namespace test_saver
