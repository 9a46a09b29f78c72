// A private weston for tests of the Wayland backend where the compositor has
// no layer shell: its X11 backend inside the tests' X server (its headless
// backend has no seat), software rendering, no panel and no animations (a
// fading surface would be read mid-fade). Each output is an X window of the
// output's size; they are put side by side from the root's top-left corner,
// as weston lays the outputs out, so that a shot of the root window is the
// layout weston shows and the X pointer over an output is weston's pointer
// there. weston runs with its debug protocol, whose scene graph tells where
// each window is and what its title is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace w16::testing {

struct WestonView {
  std::string title;                             // a toplevel's title, else empty
  std::string role;                              // "xdg_toplevel", "wl_pointer-cursor", ...
  int left = 0, top = 0, right = 0, bottom = 0;  // in the layout
};

class Weston {
 public:
  enum class Started { Yes, NotInstalled, Failed };
  // outputs of width x height each, in the X server xDisplay (":N"),
  // showing the background colour (0xRRGGBB).
  Weston(std::string xDisplay, int outputs, int width, int height, uint32_t background)
      : xDisplay_(std::move(xDisplay)),
        outputs_(outputs),
        width_(width),
        height_(height),
        background_(background) {}
  ~Weston() { Stop(); }
  Weston(const Weston&) = delete;
  Weston& operator=(const Weston&) = delete;

  // Waits (a few seconds at most) until every output shows the background;
  // error() says why not.
  Started Start();
  void Stop();
  bool Running() { return weston_.Running(); }
  std::string error() const { return error_ + weston_.errors(); }

  // WAYLAND_DISPLAY and XDG_RUNTIME_DIR for a client of this weston.
  std::vector<std::string> Environment() const;
  // The views weston shows, top first, from its scene graph; empty when it
  // cannot be read.
  std::vector<WestonView> Views() const;

 private:
  bool PlaceOutputs();
  bool ShowsBackground() const;

  std::string xDisplay_;
  int outputs_, width_, height_;
  uint32_t background_;
  std::string folder_;  // the runtime folder and weston.ini
  Child weston_;
  std::string error_;
};

}  // namespace w16::testing
