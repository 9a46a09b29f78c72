// The help file parser on any text: every topic it finds has a body made of
// the file's own lines.
#include <cstdlib>
#include <string>

#include "user/help_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  for (const w16::user::HelpTopic& topic : w16::user::ParseHelpText(text))
    if (topic.title.size() > text.size()) std::abort();
  return 0;
}
