// The input script parser on any text: it reads it or says which line it
// cannot read, and what it reads is in time order.
#include <cstdlib>
#include <string>
#include <vector>

#include "startup/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<w16::TimedInput> events;
  std::string error;
  if (!w16::ParseInputScript(text, &events, &error)) {
    if (error.find("line ") == std::string::npos) std::abort();
    return 0;
  }
  for (size_t i = 1; i < events.size(); ++i)
    if (events[i].at < events[i - 1].at) std::abort();
  return 0;
}
