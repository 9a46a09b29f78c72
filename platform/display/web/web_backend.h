// The backend of the WebAssembly build: shows the screen in the page's
// canvas and takes the page's keyboard and pointer events. Waiting hands the
// browser its turn (the build's Asyncify unwinds the program's stack into the
// page's event loop and rewinds it when a timer is due or input came), so the
// program's own message loops, modal dialogs included, run unchanged.
#pragma once

#include <memory>

#include "core/backend.h"

namespace w16 {

struct WebOptions {
  // The clock of a run with a run limit: virtual as headless, so such a run
  // gives the same pixels as a headless one in a fraction of its length.
  bool virtualClock = false;
};

std::unique_ptr<DisplayBackend> CreateWebBackend(const WebOptions& options);

}  // namespace w16
