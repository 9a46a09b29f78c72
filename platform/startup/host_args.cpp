#include "startup/host_args.h"

#include <charconv>
#include <cstdint>

#include "kernel/quoted.h"

namespace w16 {

namespace {

// "-name" or "--name" -> "name"; anything else -> "".
std::string OptionName(const std::string& arg) {
  if (arg.size() > 2 && arg[0] == '-' && arg[1] == '-') return arg.substr(2);
  if (arg.size() > 1 && arg[0] == '-') return arg.substr(1);
  return {};
}

bool TakesValue(const std::string& name) {
  return name == "window-id" || name == "delay" || name == "visual";
}

}  // namespace

std::optional<unsigned long> ParseWindowId(const std::string& text) {
  std::string_view digits = text;
  int base = 10;
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    digits.remove_prefix(2);
    base = 16;
  }
  uint64_t value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  // X ids are 32 bits, and 0 is "no window".
  if (digits.empty() || ec != std::errc{} || end != digits.data() + digits.size() ||
      value == 0 || value > UINT32_MAX) {
    return std::nullopt;
  }
  return static_cast<unsigned long>(value);
}

HostArgs ParseHostArgs(std::vector<std::string>& args, const char* xscreensaverWindowEnv,
                       std::string* error) {
  HostArgs host;
  std::optional<unsigned long> windowId;
  std::vector<std::string> rest;
  auto fail = [&](std::string message) {
    if (error && error->empty()) *error = std::move(message);
  };
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = OptionName(args[i]);
    bool known = name == "root" || name == "fps" || name == "install" || name == "mono" ||
                 name == "help" || TakesValue(name);
    if (!known) {
      rest.push_back(args[i]);
      continue;
    }
    std::string value;
    if (TakesValue(name)) {
      if (i + 1 >= args.size()) {
        fail(args[i] + " needs a value");
        continue;
      }
      value = args[++i];
    }
    if (name == "root") {
      host.root = true;
    } else if (name == "window-id") {
      windowId = ParseWindowId(value);
      if (!windowId) fail(args[i - 1] + ": " + Quoted(value) + " is not a window id");
    } else if (name == "delay") {
      int delay = 0;
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), delay);
      if (value.empty() || ec != std::errc{} || end != value.data() + value.size()) {
        fail(args[i - 1] + ": " + Quoted(value) + " is not a number");
      } else {
        host.delay = delay;
      }
    } else if (name == "visual") {
      host.visual = value;
    } else if (name == "fps") {
      host.fps = true;
    } else if (name == "install") {
      host.install = true;
    } else if (name == "mono") {
      host.mono = true;
    } else if (name == "help") {
      host.help = true;
    }
  }
  args = std::move(rest);
  if (windowId) {
    host.hosted = true;
    host.root = false;
    host.windowId = windowId;
  } else if (host.root || (args.empty() && xscreensaverWindowEnv && *xscreensaverWindowEnv)) {
    // -root, or a host that names its window only in the environment and
    // passes no arguments (as xsecurelock does).
    host.hosted = true;
    host.root = true;
    // The host's virtual root, when it made one, stands for the root.
    if (xscreensaverWindowEnv && *xscreensaverWindowEnv) {
      host.windowId = ParseWindowId(xscreensaverWindowEnv);
      if (!host.windowId) {
        fail(std::string("XSCREENSAVER_WINDOW: '") + xscreensaverWindowEnv +
             "' is not a window id");
      }
    }
  }
  return host;
}

}  // namespace w16
