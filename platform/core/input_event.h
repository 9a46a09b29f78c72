// Input as the display delivers it, before the message layer turns it into
// window messages.
#pragma once

#include <cstdint>

namespace w16 {

struct InputEvent {
  enum class Kind : uint8_t {
    MouseMove,   // x, y: absolute screen position
    ButtonDown,  // button 0 left, 1 right, 2 middle; at x, y
    ButtonUp,
    KeyDown,  // vk; ch is the code page 1252 character the key types, or 0
    KeyUp,
    Deactivate,  // the program lost the focus to another program
    Activate,
    Close,  // the display was closed (window manager, SIGTERM)
    // For a backend showing top-level windows on their own (window is the
    // TopLevelWindow id): the window manager gave that window the focus, or
    // asked to close it.
    FocusWindow,
    CloseWindow,
  };
  Kind kind = Kind::MouseMove;
  int16_t x = 0;
  int16_t y = 0;
  uint8_t button = 0;
  uint16_t vk = 0;
  uint8_t ch = 0;
  uint8_t signal = 0;  // Close: the signal that asked for it (SIGTERM), else 0
  uint8_t status = 0;  // Close: the exit status the run ends with, else 0 (its own)
  // FocusWindow, CloseWindow; for the mouse, the top-level window the
  // pointer is in when the backend shows top-level windows on their own.
  uintptr_t window = 0;
};

}  // namespace w16
