// What a program declares about itself: its module definition (name,
// description, heap and stack), its exported procedures and its resources.
// Each program defines exactly one W16MODULEDEF named w16ProgramModule.
#pragma once

#include <span>

#include "w16/types.h"

struct W16EXPORT {
  LPCSTR name;  // upper case, as the module definition lists it
  WORD ordinal;
  FARPROC proc;
};

struct W16STRING {
  WORD id;
  LPCSTR text;
};

// One control of a dialog template. Positions and sizes are in dialog units.
struct W16DLGITEM {
  WORD id;           // 0xFFFF for the -1 of static texts
  LPCSTR className;  // "BUTTON", "EDIT", "STATIC"
  LPCSTR text;
  int16_t x, y, cx, cy;
  DWORD style;
};

struct W16DLGTEMPLATE {
  WORD id;
  DWORD style;
  int16_t x, y, cx, cy;
  LPCSTR caption;
  LPCSTR fontName;
  WORD pointSize;
  std::span<const W16DLGITEM> items;
};

struct W16MODULEDEF {
  LPCSTR name;         // module name, e.g. "SLUDGER"
  LPCSTR description;  // e.g. "SCRNSAVE :Dripfall"
  WORD heapSize;       // local heap in bytes
  WORD stackSize;
  std::span<const W16EXPORT> exports;
  std::span<const W16STRING> strings;
  // Pointers, so that templates defined in other files can be listed.
  std::span<const W16DLGTEMPLATE* const> dialogs;
};

// Defines the module's description as `name`, kept also in a section of
// the program file of its own, .w16_description, where a tool that lists
// the savers finds it from the file's headers alone, without reading the
// whole file or running it.
#if defined(__ELF__)
#define W16_MODULE_DESCRIPTION(name, text) \
  [[gnu::used, gnu::section(".w16_description")]] constexpr char name[] = text
#else
#define W16_MODULE_DESCRIPTION(name, text) constexpr char name[] = text
#endif

// Casts a procedure for an export table entry.
template <typename Proc>
FARPROC W16_EXPORT_PROC(Proc proc) {
  return reinterpret_cast<FARPROC>(proc);
}

// The program's own module, defined by each program.
extern const W16MODULEDEF w16ProgramModule;

// Optional, defined by the program: the command-line options of its own,
// for the usage -help prints, a line each ending in '\n' ("  --speed N  0 to
// 9999\n"). Without one, the usage lists none.
LPCSTR W16ProgramOptionsHelp();

// The program's entry, defined by each program and called by the platform.
int16_t WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int16_t nCmdShow);

// What the command line (the text after the program name, as WinMain gets
// it) asks of the program. The program decides it, since only it knows its
// own options, and decides it once for the platform and for WinMain alike:
// the platform sets up the display for that mode before WinMain runs (full
// screen for the saver, ordinary windows for the dialogs) and refuses a
// line the program refuses.
enum W16RUNMODE : int16_t {
  W16RUN_SAVER,            // the saver itself
  W16RUN_CONFIGURE,        // the configure dialog, without owner
  W16RUN_CONFIGURE_OWNED,  // the configure dialog, owned by the active window
  W16RUN_REFUSED,          // a bad option: message says why
};
// Defined by each program. commandLine loses the program's own options;
// message gets a refusal's reason, the program's name first, cut to
// messageSize.
W16RUNMODE ChooseRunMode(LPSTR commandLine, LPSTR message, int16_t messageSize);
