// The host's arguments on any command line (one argument a line, the first
// line XSCREENSAVER_WINDOW's value): what is taken is taken whole, a hosted
// run has somewhere to draw, and a message never echoes a control byte.
#include <cstdlib>
#include <string>
#include <vector>

#include "startup/host_args.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

bool Printable(const std::string& text) {
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args = Lines(std::string(reinterpret_cast<const char*>(data), size));
  std::string window = args.front();
  args.erase(args.begin());
  const char* env = window.empty() ? nullptr : window.c_str();
  std::string error;
  w16::HostArgs host = w16::ParseHostArgs(args, env, &error);
  if (!Printable(error)) std::abort();
  if (!error.empty()) return 0;
  if (host.hosted != (host.windowId.has_value() || host.root)) std::abort();
  if (host.windowId && (*host.windowId == 0 || *host.windowId > 0xFFFFFFFFUL)) std::abort();
  // What is left holds no host argument: a second look takes nothing more.
  std::vector<std::string> rest = args;
  std::string again;
  w16::HostArgs second = w16::ParseHostArgs(rest, nullptr, &again);
  if (!again.empty() || rest != args || second.hosted || second.fps || second.help ||
      second.delay || !second.visual.empty())
    std::abort();
  return 0;
}
