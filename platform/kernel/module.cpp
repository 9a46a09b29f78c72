/*
 * Keeps the loaded modules in the shared handle table and answers lookups in their definitions.
 * LoadModule wraps a definition in an object with its own heap; the searches for exports, strings
 * and dialogs then go from handle to definition, and an unknown handle finds nothing. The first
 * module loaded becomes the program, and LocalAlloc and LocalFree work on its heap alone,
 * whichever module calls them. One static state holds the module handles until ResetKernel removes
 * them.
 */
#include "kernel/module.h"

#include <cstring>
#include <map>
#include <vector>

#include "kernel/handles.h"
#include "kernel/local_heap.h"
#include "w16/kernel.h"

namespace w16::kernel {

namespace {

struct Module : Object {
  const W16MODULEDEF* definition = nullptr;
  LocalHeap heap;
};

struct KernelState {
  HINSTANCE program = 0;
  HMODULE pen = 0;
  std::vector<HINSTANCE> modules;
  std::multimap<FARPROC, HINSTANCE> procInstances;
};

KernelState& State() {
  static KernelState state;
  return state;
}

Module* FindModule(HINSTANCE instance) {
  return Handles().Get<Module>(instance, ObjectKind::Module);
}

bool SameName(LPCSTR a, LPCSTR b) { return lstrcmpi(a, b) == 0; }

}  // namespace

HINSTANCE LoadModule(const W16MODULEDEF& definition) {
  auto module = std::make_unique<Module>();
  // Kept by address, not copied: the definition must outlive the module.
  module->definition = &definition;
  module->heap.Reset(definition.heapSize);
  HINSTANCE h = Handles().Add(ObjectKind::Module, std::move(module));
  if (h == 0) return 0;
  KernelState& s = State();
  s.modules.push_back(h);
  if (s.program == 0) s.program = h;
  return h;
}

const W16MODULEDEF* ModuleDefinition(HINSTANCE instance) {
  Module* m = FindModule(instance);
  return m ? m->definition : nullptr;
}

const W16DLGTEMPLATE* FindDialogTemplate(HINSTANCE instance, LPCSTR name) {
  const W16MODULEDEF* def = ModuleDefinition(instance);
  if (!def || !name) return nullptr;
  for (const W16DLGTEMPLATE* t : def->dialogs) {
    if (IS_INTRESOURCE(name) && t->id == reinterpret_cast<uintptr_t>(name)) return t;
    // An id can also be written as text, so "#12" finds what MAKEINTRESOURCE(12) finds; text
    // without the # matches nothing.
    if (!IS_INTRESOURCE(name) && name[0] == '#' && t->id == std::atoi(name + 1)) return t;
  }
  return nullptr;
}

void SetPenWindowsModule(HMODULE module) { State().pen = module; }
HMODULE PenWindowsModule() { return State().pen; }
HINSTANCE ProgramInstance() { return State().program; }

LocalHeap* ProgramHeap() {
  Module* m = FindModule(State().program);
  return m ? &m->heap : nullptr;
}

void ResetKernel() {
  KernelState& s = State();
  for (HINSTANCE h : s.modules) Handles().Remove(h);
  // The handles had to be removed first, since this forgets which they were. Seed 1 below is the
  // value the generator starts with.
  s = KernelState{};
  w16crt::srand(1);
}

}  // namespace w16::kernel

using namespace w16;
using namespace w16::kernel;

// Returns proc unchanged if the module exports it, and null otherwise; a success adds one entry
// for FreeProcInstance to take back.
FARPROC MakeProcInstance(FARPROC proc, HINSTANCE instance) {
  Module* m = FindModule(instance);
  if (!m || !proc) return nullptr;
  for (const W16EXPORT& e : m->definition->exports) {
    if (e.proc == proc) {
      State().procInstances.emplace(proc, instance);
      return proc;
    }
  }
  return nullptr;
}

void FreeProcInstance(FARPROC proc) {
  auto& instances = State().procInstances;
  auto it = instances.find(proc);
  // Erasing by iterator drops one entry; erasing by key would drop those of other instances
  // sharing the proc.
  if (it != instances.end()) instances.erase(it);
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
  Module* m = FindModule(module);
  if (!m || !name) return nullptr;
  for (const W16EXPORT& e : m->definition->exports) {
    if (IS_INTRESOURCE(name) ? e.ordinal == reinterpret_cast<uintptr_t>(name)
                             : SameName(e.name, name)) {
      return e.proc;
    }
  }
  return nullptr;
}

HMODULE GetModuleHandle(LPCSTR name) {
  if (!name) return 0;
  for (HINSTANCE h : State().modules) {
    const W16MODULEDEF* def = ModuleDefinition(h);
    if (def && SameName(def->name, name)) return h;
  }
  return 0;
}

int16_t GetModuleFileName(HINSTANCE instance, LPSTR buffer, int16_t size) {
  const W16MODULEDEF* def = ModuleDefinition(instance);
  if (!def || !buffer || size <= 0) return 0;
  // One byte is kept for the closing null: with size 4, a name of 6 letters is cut to 3.
  size_t n = std::min<size_t>(std::strlen(def->name), static_cast<size_t>(size - 1));
  std::memcpy(buffer, def->name, n);
  buffer[n] = '\0';
  return static_cast<int16_t>(n);
}

int16_t LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int16_t bufferSize) {
  const W16MODULEDEF* def = ModuleDefinition(instance);
  if (!buffer || bufferSize <= 0) return 0;
  if (def) {
    for (const W16STRING& s : def->strings) {
      if (s.id != id) continue;
      size_t n = std::min<size_t>(std::strlen(s.text), static_cast<size_t>(bufferSize - 1));
      std::memcpy(buffer, s.text, n);
      buffer[n] = '\0';
      return static_cast<int16_t>(n);
    }
  }
  return 0;
}

HLOCAL LocalAlloc(UINT flags, UINT bytes) {
  LocalHeap* heap = ProgramHeap();
  if (!heap) return nullptr;
  void* p = heap->Allocate(bytes);
  if (p && (flags & LMEM_ZEROINIT)) std::memset(p, 0, bytes);
  return p;
}

// Null means success, also for a null block; getting the block back means it was not freed.
HLOCAL LocalFree(HLOCAL block) {
  LocalHeap* heap = ProgramHeap();
  if (!block) return nullptr;
  if (!heap || !heap->Free(block)) return block;
  return nullptr;
}
