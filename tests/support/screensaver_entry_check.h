// Checks a saver's settings entry against its settings table, for the
// savers' own tests: every setting option the program takes is offered, at
// its default and within what the program takes, in a range a person can
// step through, beside the frame options a screen saver host's entries
// offer (--delay, --fps); nothing else is, and each offered argument is one
// the program accepts.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "host/host.h"
#include "startup/host_args.h"
#include "support/screensaver_entry.h"

namespace w16::testing {

// The settings program steps a spin button or slider by about a hundredth
// of its range: at most this, so that one step is a small change.
constexpr long kMostEntryRange = 1000;

// The host options an entry may offer, as the host passes them.
inline bool IsHostOption(const EntryOption& o) {
  return (o.number && o.arg == "--delay %") || (!o.number && !o.unsetArg && o.arg == "--fps");
}

// Each host option the entry offers is one the program takes, in a range a
// person can step through; returns how many there are.
inline size_t ExpectHostOptionsAccepted(const Entry& entry) {
  size_t hostOptions = 0;
  for (const EntryOption& o : entry.options) {
    if (!IsHostOption(o)) continue;
    ++hostOptions;
    SCOPED_TRACE(o.arg);
    std::vector<std::string> args = {o.number ? "--delay" : "--fps"};
    if (o.number) {
      args.push_back(std::to_string(o.defaultValue));
      EXPECT_LE(o.high - o.low, 200 * kMostEntryRange);  // microseconds: 2 ms a step
    }
    args.insert(args.begin(), "-root");
    std::string error;
    HostArgs host = ParseHostArgs(args, nullptr, &error);
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_TRUE(args.empty());
    EXPECT_TRUE(host.hosted);
  }
  return hostOptions;
}

inline void ExpectEntryOffersTheSettings(const std::string& path, const SAVERSETTING* settings) {
  Entry entry;
  std::string error;
  ASSERT_TRUE(ReadEntry(path, &entry, &error)) << error;
  EXPECT_EQ(entry.command, "-root");

  size_t options = 0;
  for (const SAVERSETTING* s = settings; s->key; ++s) {
    if (!s->option) continue;
    ++options;
    SCOPED_TRACE(std::string("--") + s->option);
    const std::string name = std::string("--") + s->option;
    const EntryOption* offered = nullptr;
    for (const EntryOption& o : entry.options) {
      if (o.arg == name + " %" || o.arg == name || o.arg == "--no-" + std::string(s->option))
        offered = &o;
    }
    ASSERT_NE(offered, nullptr) << "not offered in " << path;
    if (s->control == SETTING_NUMBER) {
      EXPECT_TRUE(offered->number);
      EXPECT_EQ(offered->arg, name + " %");
      EXPECT_GE(offered->low, 0);
      EXPECT_LE(offered->high, s->highest);
      EXPECT_LE(offered->high - offered->low, kMostEntryRange);
      // What a panel left at its default runs: the saver's default.
      EXPECT_EQ(offered->defaultValue, s->defaultValue);
      EXPECT_LE(offered->low, offered->defaultValue);
      EXPECT_GE(offered->high, offered->defaultValue);
      // A default other than the lowest value shows away from the range's
      // end (at least a twentieth of the way), so that it reads as chosen.
      if (offered->defaultValue != offered->low) {
        EXPECT_GE((offered->defaultValue - offered->low) * 20, offered->high - offered->low);
      }
    } else {
      EXPECT_FALSE(offered->number);
      // A box that is on by default is offered as the option that turns it off.
      EXPECT_EQ(offered->unsetArg, s->defaultValue != 0);
      EXPECT_EQ(offered->arg, s->defaultValue ? "--no-" + std::string(s->option) : name);
    }
  }
  size_t hostOptions = ExpectHostOptionsAccepted(entry);
  EXPECT_EQ(entry.options.size(), options + hostOptions)
      << "offers an option the program does not take";

  // What the settings program would pass, at each end of a range and at its
  // default, as the program's option reader sees it.
  for (const EntryOption& o : entry.options) {
    if (IsHostOption(o)) continue;
    SCOPED_TRACE(o.arg);
    std::vector<std::pair<std::string, bool>> lines;
    if (o.number) {
      std::string head = o.arg.substr(0, o.arg.find('%'));
      lines = {{head + std::to_string(o.low), true},
               {head + std::to_string(o.high), true},
               {head + std::to_string(o.defaultValue), true}};
    } else {
      lines = {{o.arg, true}};
    }
    for (auto& [line, accepted] : lines) {
      std::string commandLine = "/s " + line;
      char problem[160];
      EXPECT_EQ(TakeSaverOptions(commandLine.data(), problem, sizeof problem) != 0, accepted)
          << line << ": " << problem;
      if (accepted) {
        EXPECT_STREQ(commandLine.c_str(), "/s") << line;
      }
    }
  }
}

}  // namespace w16::testing
