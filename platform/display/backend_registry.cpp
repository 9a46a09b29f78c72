/*
 * Scans the build's table in order for an exact name match, and joins the same names in that order
 * with commas.
 */
#include "display/backend_registry.h"

namespace w16 {

const BackendEntry* FindBackend(std::string_view name) {
  for (const BackendEntry* entry : RegisteredBackends())
    if (name == entry->name) return entry;
  return nullptr;
}

std::string RegisteredBackendNames() {
  std::string names;
  for (const BackendEntry* entry : RegisteredBackends()) {
    if (!names.empty()) names += ", ";
    names += entry->name;
  }
  return names;
}

}  // namespace w16
