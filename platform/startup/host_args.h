// Arguments a screen saver host passes to the programs it runs: where to
// draw (-root, -window-id ID) and options every such program must accept
// (-delay N, -fps, -install, -visual V, -mono, -help), with one dash or two,
// and -version.
// They are taken off the command line before the program sees it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace w16 {

struct HostArgs {
  // Drawing into a window the host gives (-root or -window-id); the program
  // then runs as a saver, so its command line must be "/s".
  bool hosted = false;
  // The window to draw into; empty when hosted means the root window.
  std::optional<unsigned long> windowId;
  bool root = false;     // -root won (no -window-id)
  bool help = false;     // print the usage and end
  bool version = false;  // print the program's name and version and end
  // Microseconds between frames: sets the program's timer period (ms).
  std::optional<int> delay;
  bool fps = false;  // show a frames-per-second readout
  // Accepted for the host's sake; the platform has no use for them.
  bool install = false;
  bool mono = false;
  std::string visual;
};

// Takes the host's arguments out of args (the arguments after the program
// name). xscreensaverWindowEnv is XSCREENSAVER_WINDOW's value or null: with
// -root it names the window to use. On a bad value, error says what is wrong.
HostArgs ParseHostArgs(std::vector<std::string>& args, const char* xscreensaverWindowEnv,
                       std::string* error);

// -delay's microseconds as a timer period: to the nearest millisecond, at
// least one (0 and below: as fast as the display shows frames).
uint32_t DelayToTimerPeriod(int microseconds);

// A window id written as 0x-prefixed hex or decimal.
std::optional<unsigned long> ParseWindowId(const std::string& text);

}  // namespace w16
