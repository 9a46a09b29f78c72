/*
 * Checks how the options a screen saver host passes are separated from the program's own
 * arguments. ParseHostArgs edits the argument list in place, returns what it recognised and
 * reports a bad value through the error string. The window may come from an option or from the
 * XSCREENSAVER_WINDOW value, which the tests pass in as a plain parameter, so the real environment
 * plays no part. The two helpers, for the timer period and for window ids, are also tested
 * directly at their limits.
 */
#include "startup/host_args.h"

#include <gtest/gtest.h>

namespace w16 {
namespace {

// One command line with what should come of it; rest is what must remain in the argument list
// after the call, in order.
struct HostArgsCase {
  const char* name;
  std::vector<std::string> args;
  const char* env;  // XSCREENSAVER_WINDOW
  bool hosted;
  std::optional<unsigned long> windowId;
  bool root;
  std::vector<std::string> rest;
};

// The environment's window id counts with -root or with an empty command line, but not beside a
// switch such as /c. An explicit window id clears root as well as overriding the environment.
// Options that take a value, such as -delay 5, must take both words off the list, or the 5 would
// be left over as an argument.
TEST(HostArgs, TakesHostArgumentsOffTheCommandLine) {
  const HostArgsCase cases[] = {
      {"no host arguments", {"/s"}, nullptr, false, std::nullopt, false, {"/s"}},
      {"root", {"-root"}, nullptr, true, std::nullopt, true, {}},
      {"root with two dashes", {"--root", "/s"}, nullptr, true, std::nullopt, true, {"/s"}},
      {"root names the host's window", {"-root"}, "0x400001", true, 0x400001, true, {}},
      {"window id in hex", {"-window-id", "0x1A00003"}, nullptr, true, 0x1A00003, false, {}},
      {"window id in decimal", {"--window-id", "12345"}, nullptr, true, 12345, false, {}},
      {"window id wins over root", {"-root", "-window-id", "77"}, "0x400001", true, 77, false, {}},
      {"the last window id counts",
       {"-window-id", "5", "-window-id", "6"},
       nullptr,
       true,
       6,
       false,
       {}},
      {"environment with a switch does not host",
       {"/c"},
       "0x400001",
       false,
       std::nullopt,
       false,
       {"/c"}},
      {"environment and no arguments host", {}, "0x400001", true, 0x400001, true, {}},
      {"other arguments stay in order",
       {"/p", "-foo", "-", "x"},
       nullptr,
       false,
       std::nullopt,
       false,
       {"/p", "-foo", "-", "x"}},
      {"accepted and dropped",
       {"-delay", "5", "-fps", "--install", "-visual", "default", "-mono", "/c"},
       nullptr,
       false,
       std::nullopt,
       false,
       {"/c"}},
  };
  for (const HostArgsCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A copy, because ParseHostArgs removes what it takes and the cases are const.
    std::vector<std::string> args = c.args;
    std::string error;
    HostArgs host = ParseHostArgs(args, c.env, &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(host.hosted, c.hosted);
    EXPECT_EQ(host.windowId, c.windowId);
    EXPECT_EQ(host.root, c.root);
    EXPECT_EQ(args, c.rest);
  }
}

// The word after --delay is its value even when it starts with a dash, so -3 is read as a number
// and not as an option.
TEST(HostArgs, KeepsTheValuesOfAcceptedOptions) {
  std::vector<std::string> args = {"--delay", "-3",    "-visual",  "TrueColor",
                                   "-fps",    "-mono", "-install", "--help"};
  std::string error;
  HostArgs host = ParseHostArgs(args, nullptr, &error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(host.delay, -3);
  EXPECT_EQ(host.visual, "TrueColor");
  EXPECT_TRUE(host.fps && host.mono && host.install && host.help);
  EXPECT_FALSE(host.hosted);
  EXPECT_TRUE(args.empty());
}

// Rounds to the nearest millisecond and never goes below 1: 10499 gives 10, 10500 gives 11, and 0
// and -3 both give 1. The largest int, 2147483647, must give 2147484, so adding 500 in int before
// dividing would overflow.
TEST(HostArgs, DelayBecomesATimerPeriodOfWholeMilliseconds) {
  const struct {
    int microseconds;
    uint32_t ms;
  } cases[] = {
      {100000, 100}, {20000, 20}, {10499, 10}, {10500, 11}, {2000, 2},
      {1000, 1},     {1, 1},      {0, 1},      {-3, 1},     {2147483647, 2147484},
  };
  for (const auto& c : cases) EXPECT_EQ(DelayToTimerPeriod(c.microseconds), c.ms) << c.microseconds;
}

// Zero, a bare 0x, trailing letters, a sign and anything above 32 bits are all refused. Control
// characters must appear in the message as visible text such as \x1b, so that printing it cannot
// drive a terminal.
TEST(HostArgs, BadValuesAreReported) {
  const struct {
    std::vector<std::string> args;
    const char* env;
    const char* message;
  } cases[] = {
      {{"-window-id", "zz"}, nullptr, "-window-id: 'zz' is not a window id"},
      {{"-window-id", "0x"}, nullptr, "'0x' is not a window id"},
      {{"-window-id", "0"}, nullptr, "'0' is not a window id"},
      {{"-window-id", "12ab"}, nullptr, "'12ab' is not a window id"},
      {{"-window-id", "0x100000000"}, nullptr, "is not a window id"},
      {{"-window-id", "-5"}, nullptr, "is not a window id"},
      {{"-window-id"}, nullptr, "-window-id needs a value"},
      {{"--delay", "soon"}, nullptr, "--delay: 'soon' is not a number"},
      {{"-visual"}, nullptr, "-visual needs a value"},
      {{"-root"}, "garbage", "XSCREENSAVER_WINDOW: 'garbage' is not a window id"},
      {{"-window-id", "\x1b[2J"}, nullptr, "'\\x1b[2J' is not a window id"},
      {{"-root"}, "\x1b]0;x", "XSCREENSAVER_WINDOW: '\\x1b]0;x' is not a window id"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
    std::vector<std::string> args = c.args;
    std::string error;
    ParseHostArgs(args, c.env, &error);
    // A substring match, so most rows can leave out the option's name in front.
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

// The limit is 32 bits even where unsigned long is wider: 4294967295 is accepted and 4294967296 is
// not. An empty result is never equal to a number, so a failed parse also fails the first four
// checks.
TEST(HostArgs, WindowIdsInHexAndDecimal) {
  EXPECT_EQ(ParseWindowId("0x1f"), 0x1fUL);
  EXPECT_EQ(ParseWindowId("0X1F"), 0x1fUL);
  EXPECT_EQ(ParseWindowId("010"), 10UL);  // decimal, not octal
  EXPECT_EQ(ParseWindowId("4294967295"), 4294967295UL);
  EXPECT_EQ(ParseWindowId(""), std::nullopt);
  EXPECT_EQ(ParseWindowId(" 5"), std::nullopt);
  EXPECT_EQ(ParseWindowId("4294967296"), std::nullopt);
}

}  // namespace
}  // namespace w16
