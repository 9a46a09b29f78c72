// The fuzz targets' one display: the settings are read against a registry,
// and the real one would bring every backend into a build of a few sources.
#include "display/backend_registry.h"

namespace w16 {

namespace {

const BackendEntry kHeadless{"headless", [](const EnvironmentLookup&) { return true; }, nullptr};
const BackendEntry* const kEntries[] = {&kHeadless};

}  // namespace

std::span<const BackendEntry* const> RegisteredBackends() { return kEntries; }

}  // namespace w16
