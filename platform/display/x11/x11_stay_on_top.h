// What keeps the full-screen saver above every window that appears later
// and holding the keyboard and pointer while it runs (x11_stay_on_top.cpp
// says why): when to raise the window again, when to look at the hold, and
// how long it has been lost. Times are the backend's microseconds.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <string>

#include "display/x11/x11_hold.h"

namespace w16::x11 {

class TopKeeper {
 public:
  // From now on the window is kept on top; windows mapped anywhere are
  // watched, since one mapped later goes above it.
  void Start(Display* display);
  bool active() const { return onTop_; }
  // Takes the hold of the keyboard and pointer, retrying for a few
  // seconds; false, saying why, when it cannot.
  bool TakeHold(Display* display, Window window, int64_t now, std::string* error);
  void Release(Display* display) { hold_.Release(display); }

  // The window was covered: it is raised again, after a gap when it was
  // raised a moment ago (two programs that both stay on top take turns).
  void Covered();
  // Another client unmapped the window: mapped again and raised, with the
  // hold (which the server dropped) taken back soon.
  void Unmapped(Display* display, Window window, int64_t now);
  // The server may have ended the hold: look at it at the next chance.
  void HoldMayBeLost() { nextHoldCheck_ = 0; }
  // Raises the window when due, makes sure of the hold now and then and
  // takes back what was lost; false once it could not be taken back in
  // time, and the run must end.
  bool Keep(Display* display, Window window, int64_t now);
  // A wait's timeout (ms, -1: none) capped at the next time Keep has work.
  int CapWait(int timeout, int64_t now) const;

 private:
  bool onTop_ = false;    // full screen: kept above every other window
  bool holding_ = false;  // full screen with input: the hold is kept
  InputHold hold_;
  int64_t nextHoldCheck_ = 0;  // the next look at the hold
  int64_t holdLostAt_ = -1;    // since when it has been lost, or -1
  int64_t raiseAfter_ = -1;    // the window is to be raised from then on, or -1
  int64_t lastRaise_ = -1;
};

}  // namespace w16::x11
