// KERNEL: modules and procedure instances, strings, local memory, profile
// files, and the C runtime pieces that the programs take from the platform.
#pragma once

#include "w16/types.h"

// Local memory
constexpr UINT LMEM_FIXED = 0x0000;
constexpr UINT LMEM_ZEROINIT = 0x0040;
constexpr UINT LPTR = LMEM_FIXED | LMEM_ZEROINIT;

// Modules and procedure instances
FARPROC MakeProcInstance(FARPROC proc, HINSTANCE instance);  // null unless proc is exported
void FreeProcInstance(FARPROC proc);
FARPROC GetProcAddress(HMODULE module, LPCSTR name);  // by name, or MAKEINTRESOURCE(ordinal)
HMODULE GetModuleHandle(LPCSTR name);
int16_t GetModuleFileName(HINSTANCE instance, LPSTR buffer, int16_t size);

// Typed forms of the procedure-instance calls, for the three kinds of callback.
inline DLGPROC MakeProcInstance(DLGPROC proc, HINSTANCE instance) {
  return reinterpret_cast<DLGPROC>(MakeProcInstance(reinterpret_cast<FARPROC>(proc), instance));
}
inline HOOKPROC MakeProcInstance(HOOKPROC proc, HINSTANCE instance) {
  return reinterpret_cast<HOOKPROC>(MakeProcInstance(reinterpret_cast<FARPROC>(proc), instance));
}
inline void FreeProcInstance(DLGPROC proc) { FreeProcInstance(reinterpret_cast<FARPROC>(proc)); }
inline void FreeProcInstance(HOOKPROC proc) { FreeProcInstance(reinterpret_cast<FARPROC>(proc)); }

// Strings
int16_t LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int16_t bufferSize);
int16_t lstrlen(LPCSTR text);
int16_t lstrcmpi(LPCSTR a, LPCSTR b);  // code page 1252 letters compared without case
LPSTR lstrcpy(LPSTR dest, LPCSTR src);
LPSTR AnsiUpper(LPSTR text);                         // in place
int16_t wsprintf(LPSTR buffer, LPCSTR format, ...);  // %u %d %i %x %X %s %c %lu %ld

// Local memory: a heap of the module's declared size
HLOCAL LocalAlloc(UINT flags, UINT bytes);  // null when the heap is full
HLOCAL LocalFree(HLOCAL block);             // null on success

// Profile files (control.ini lives in the profile folder)
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int16_t defaultValue, LPCSTR file);
int16_t GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                                int16_t bufferSize, LPCSTR file);
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);
// Writes value (null removes the key) only while the key holds expected
// (case ignored; an absent key holds ""), checked under the file's lock as
// it is written, so another program's write in between is never lost:
// PROFILE_WRITTEN, PROFILE_CHANGED (it held something else; nothing
// written) or PROFILE_NOT_WRITTEN (the file could not be written).
constexpr int16_t PROFILE_NOT_WRITTEN = 0;
constexpr int16_t PROFILE_WRITTEN = 1;
constexpr int16_t PROFILE_CHANGED = -1;
int16_t WritePrivateProfileStringIf(LPCSTR section, LPCSTR key, LPCSTR expected, LPCSTR value,
                                    LPCSTR file);

// The C runtime of the programs: the clock and the pseudo-random generator,
// one of each per program.
namespace w16crt {
using time_t = int32_t;
time_t time(time_t* result);  // seconds: the start epoch plus the platform clock
void srand(uint16_t seed);
int16_t rand();  // 0 to 32767
}  // namespace w16crt
