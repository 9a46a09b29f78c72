/*
 * Each lookup scans the build's table from the front and keeps no state, so availability is asked
 * afresh on every call.
 */
#include "display/backend_registry.h"

namespace w16 {

const BackendEntry* FindBackend(std::string_view name) {
  for (const BackendEntry* entry : RegisteredBackends())
    if (name == entry->name) return entry;
  return nullptr;
}

const BackendEntry& DefaultBackend(const EnvironmentLookup& environment) {
  for (const BackendEntry* entry : RegisteredBackends())
    if (entry->available(environment)) return *entry;
  // Needs a table with at least one entry: back() on an empty span is undefined.
  return *RegisteredBackends().back();  // headless, always available
}

const BackendEntry* HostingBackend(const EnvironmentLookup& environment) {
  const BackendEntry* hosting = nullptr;
  for (const BackendEntry* entry : RegisteredBackends()) {
    if (!entry->capabilities.hostsInWindow) continue;
    if (entry->available(environment)) return entry;
    // Remembers only the first host-capable entry, returned if none is available: with B and C
    // both hosting, C wins only when B is unavailable and C is available.
    if (!hosting) hosting = entry;
  }
  return hosting;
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
