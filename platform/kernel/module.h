// Loaded modules: the program's own and any extension a test installs (the
// pen extension). A module carries its definition, its resources and its
// local heap.
#pragma once

#include "w16/module.h"

namespace w16::kernel {

HINSTANCE LoadModule(const W16MODULEDEF& definition);
const W16MODULEDEF* ModuleDefinition(HINSTANCE instance);
// The dialog template named by a number (MAKEINTRESOURCE) or by text; null if absent.
const W16DLGTEMPLATE* FindDialogTemplate(HINSTANCE instance, LPCSTR name);
// The module that GetSystemMetrics(SM_PENWINDOWS) reports; 0 when there is none.
void SetPenWindowsModule(HMODULE module);
HMODULE PenWindowsModule();
// The instance of the program (the first module loaded in a session).
HINSTANCE ProgramInstance();
// Allocation inside a module's local heap (used by LocalAlloc).
void ResetKernel();

}  // namespace w16::kernel
