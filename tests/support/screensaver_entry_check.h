// Checks a saver's settings entry against its settings table, for the
// savers' own tests: every option the program takes is offered with the
// range its dialog takes, and nothing else is, and each offered argument is
// one the program accepts.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "host/host.h"
#include "support/screensaver_entry.h"

namespace w16::testing {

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
      EXPECT_EQ(offered->low, 0);
      EXPECT_EQ(offered->high, s->highest);
      EXPECT_EQ(offered->defaultValue, s->defaultValue);
    } else {
      EXPECT_FALSE(offered->number);
      // A box that is on by default is offered as the option that turns it off.
      EXPECT_EQ(offered->unsetArg, s->defaultValue != 0);
      EXPECT_EQ(offered->arg, s->defaultValue ? "--no-" + std::string(s->option) : name);
    }
  }
  EXPECT_EQ(entry.options.size(), options) << "offers an option the program does not take";

  // What the settings program would pass, at each end of a range and just
  // past it, as the program's option reader sees it.
  for (const EntryOption& o : entry.options) {
    SCOPED_TRACE(o.arg);
    std::vector<std::pair<std::string, bool>> lines;
    if (o.number) {
      std::string head = o.arg.substr(0, o.arg.find('%'));
      lines = {{head + std::to_string(o.low), true},
               {head + std::to_string(o.high), true},
               {head + std::to_string(o.defaultValue), true},
               {head + std::to_string(o.high + 1), false}};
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
