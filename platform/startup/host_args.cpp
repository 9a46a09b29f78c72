/*
 * Takes the options a screen saver host passes out of a program's command line and settles which
 * window to draw in. ParseHostArgs walks the arguments once: a table entry says whether an option
 * sets a flag or hands the next argument to a reader, and arguments that match no entry stay for
 * the program, in their order. The window is chosen after the walk, so the order of -root and
 * -window-id does not matter. A bad value does not stop the walk; the first message is the one
 * kept.
 */
#include "startup/host_args.h"

#include <charconv>
#include <cstdint>

#include "core/quoted.h"

namespace w16 {

namespace {

// "-name" or "--name" -> "name"; anything else -> "".
std::string OptionName(const std::string& arg) {
  if (arg.size() > 2 && arg[0] == '-' && arg[1] == '-') return arg.substr(2);
  if (arg.size() > 1 && arg[0] == '-') return arg.substr(1);
  return {};
}

}  // namespace

uint32_t DelayToTimerPeriod(int microseconds) {
  if (microseconds < 1000) return 1;
  // Widened to 64 bits so that adding 500 cannot overflow near INT_MAX. 1499 gives 1 and 1500
  // gives 2.
  return static_cast<uint32_t>((static_cast<int64_t>(microseconds) + 500) / 1000);
}

std::optional<unsigned long> ParseWindowId(const std::string& text) {
  std::string_view digits = text;
  int base = 10;
  // A bare "0x" is too short for this branch: it is read as decimal, stops at the x and is
  // refused.
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    digits.remove_prefix(2);
    base = 16;
  }
  uint64_t value = 0;
  // from_chars skips no blanks and takes no plus sign, and end must reach the last character, so
  // "12ab" is refused. The 64-bit value lets 0x100000000 parse and then fail the range check.
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  // X ids are 32 bits, and 0 is "no window".
  if (digits.empty() || ec != std::errc{} || end != digits.data() + digits.size() || value == 0 ||
      value > UINT32_MAX) {
    return std::nullopt;
  }
  return static_cast<unsigned long>(value);
}

namespace {

// What one option does with its value (empty for a switch); false with the
// reason when the value is bad.
using OptionReader = bool (*)(const std::string& value, HostArgs* host,
                              std::optional<unsigned long>* windowId, std::string* why);

bool ReadWindowId(const std::string& value, HostArgs*, std::optional<unsigned long>* windowId,
                  std::string* why) {
  *windowId = ParseWindowId(value);
  if (!*windowId) *why = Quoted(value) + " is not a window id";
  return windowId->has_value();
}

bool ReadDelay(const std::string& value, HostArgs* host, std::optional<unsigned long>*,
               std::string* why) {
  int delay = 0;
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), delay);
  if (value.empty() || ec != std::errc{} || end != value.data() + value.size()) {
    *why = Quoted(value) + " is not a number";
    return false;
  }
  // Reached only for a whole number, so a bad value leaves delay as it was. Negative numbers pass;
  // DelayToTimerPeriod turns them into 1.
  host->delay = delay;
  return true;
}

bool ReadVisual(const std::string& value, HostArgs* host, std::optional<unsigned long>*,
                std::string*) {
  host->visual = value;
  return true;
}

// Exactly one of flag and read is set, as takesValue says; ParseHostArgs uses that one without a
// null check.
struct Option {
  const char* name;
  bool takesValue;
  bool HostArgs::*flag;  // a switch: what it sets
  OptionReader read;     // an option with a value: what reads it
};

const Option kOptions[] = {
    {"root", false, &HostArgs::root, nullptr},
    {"fps", false, &HostArgs::fps, nullptr},
    {"install", false, &HostArgs::install, nullptr},
    {"mono", false, &HostArgs::mono, nullptr},
    {"help", false, &HostArgs::help, nullptr},
    {"version", false, &HostArgs::version, nullptr},
    {"window-id", true, nullptr, ReadWindowId},
    {"delay", true, nullptr, ReadDelay},
    {"visual", true, nullptr, ReadVisual},
};

const Option* FindOption(const std::string& arg) {
  std::string name = OptionName(arg);
  for (const Option& o : kOptions) {
    if (name == o.name) return &o;
  }
  return nullptr;
}

// Where a hosted program draws: -window-id wins over -root; a host may
// name its window only in XSCREENSAVER_WINDOW and pass no arguments (as
// xsecurelock does), and the host's virtual root stands for the root.
void ChooseWindow(const std::vector<std::string>& rest, std::optional<unsigned long> windowId,
                  const char* xscreensaverWindowEnv, HostArgs* host, std::string* why) {
  bool named = xscreensaverWindowEnv && *xscreensaverWindowEnv;
  if (windowId) {
    host->hosted = true;
    host->root = false;
    host->windowId = windowId;
  } else if (host->root || (rest.empty() && named)) {
    host->hosted = true;
    host->root = true;
    if (named) {
      host->windowId = ParseWindowId(xscreensaverWindowEnv);
      if (!host->windowId) {
        *why = "XSCREENSAVER_WINDOW: " + Quoted(xscreensaverWindowEnv) + " is not a window id";
      }
    }
  }
}

}  // namespace

HostArgs ParseHostArgs(std::vector<std::string>& args, const char* xscreensaverWindowEnv,
                       std::string* error) {
  HostArgs host;
  std::optional<unsigned long> windowId;
  std::vector<std::string> rest;
  auto fail = [&](std::string message) {
    if (error && error->empty()) *error = std::move(message);
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const Option* option = FindOption(args[i]);
    if (!option) {
      rest.push_back(args[i]);
      continue;
    }
    if (!option->takesValue) {
      host.*(option->flag) = true;
      continue;
    }
    if (i + 1 >= args.size()) {
      fail(args[i] + " needs a value");
      continue;
    }
    std::string why;
    if (!option->read(args[i + 1], &host, &windowId, &why)) fail(args[i] + ": " + why);
    // Skips the value even when it was bad, so that it is neither read as an option nor left to
    // the program: in "-delay -fps", -fps is the value.
    ++i;
  }
  args = std::move(rest);
  std::string why;
  // args must already hold only the program's own arguments here: without -root or -window-id, the
  // variable makes the run hosted only when none are left.
  ChooseWindow(args, windowId, xscreensaverWindowEnv, &host, &why);
  if (!why.empty()) fail(why);
  return host;
}

}  // namespace w16
