// A saver's entry for the XScreenSaver settings program, as that program
// reads it: each option with the argument it passes.
#pragma once

#include <string>
#include <vector>

namespace w16::testing {

struct EntryOption {
  std::string id;
  bool number = false;    // a <number>; else a <boolean>
  std::string arg;        // "--speed %" for a number; a boolean's arg-set or arg-unset
  bool unsetArg = false;  // a boolean passing its argument when cleared (default on)
  long low = 0, high = 0, defaultValue = 0;
};

struct Entry {
  std::string name;     // the program
  std::string command;  // the arguments always given
  std::vector<EntryOption> options;
};

// False, with `error` saying why, when the file cannot be read or is not
// well-formed XML with a <screensaver> at its top.
bool ReadEntry(const std::string& path, Entry* entry, std::string* error);

}  // namespace w16::testing
