// A private headless sway for tests of the Wayland backend: outputs of the
// sizes asked for side by side, each a solid background colour, software
// rendering, no Xwayland. sway will not run as root, so under root it runs
// as nobody with a runtime folder of nobody's; the tests' own clients (the
// savers, grim, swaymsg) still connect as root.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "picture/picture.h"

namespace w16::testing {

struct SwayOutput {
  int width, height;    // the mode, in the output's pixels
  uint32_t background;  // 0xRRGGBB
  int scale = 1;        // output pixels a surface unit
};

class Sway {
 public:
  enum class Started { Yes, NotInstalled, Failed };
  explicit Sway(std::vector<SwayOutput> outputs) : outputs_(std::move(outputs)) {}
  ~Sway() { Stop(); }
  Sway(const Sway&) = delete;
  Sway& operator=(const Sway&) = delete;

  // Waits (a few seconds at most) until sway answers on its IPC socket;
  // error() says why not.
  Started Start();
  void Stop();
  const std::string& error() const { return error_; }

  // WAYLAND_DISPLAY, XDG_RUNTIME_DIR and SWAYSOCK for a client of this sway.
  std::vector<std::string> Environment() const;
  // The whole layout as the compositor shows it (grim); empty on failure.
  RgbImage Screenshot(const std::string& path) const;
  // swaymsg with these arguments; its output, and false when it failed.
  bool Message(const std::vector<std::string>& arguments, std::string* output = nullptr) const;
  // Where the output's top-left corner is in the layout (surface units).
  int OutputLeft(size_t index) const;

 private:
  std::string WriteConfig() const;  // its path
  bool WaitUntilReady();
  std::vector<SwayOutput> outputs_;
  std::string runtime_;  // XDG_RUNTIME_DIR
  std::string socket_;   // SWAYSOCK
  pid_t pid_ = -1;
  std::string error_;
};

}  // namespace w16::testing
