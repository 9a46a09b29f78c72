// The input script (W16_INPUT): one event a line, times in ms of the clock.
//
//   500   mousemove 320 240        # absolute screen position
//   900   click 100 80 left        # left, right or middle: button down then up
//   1000  key F1                   # a key down and up; Alt+, Ctrl+, Shift+ modifiers
//   1200  type hunter2             # the rest of the line, typed key by key
//   1300  keydown Shift            # and keyup NAME, for holding keys
//   1400  deactivate               # another program takes the focus (and activate)
//
// A '#' after a blank starts a comment, so a typed text cannot hold " #".
#pragma once

#include <string>
#include <vector>

#include "core/session.h"

namespace w16 {

// False with a message naming the line when the script cannot be read.
bool ParseInputScript(const std::string& text, std::vector<TimedInput>* out, std::string* error);
bool LoadInputScript(const std::string& path, std::vector<TimedInput>* out, std::string* error);

// A key by name (A, 5, F1, Enter, Escape, Tab, Space, Backspace, Left, ...):
// its virtual key and the character it types, 0 when none.
bool KeyByName(const std::string& name, uint16_t* vk, uint8_t* ch);

}  // namespace w16
