// The full-screen saver's hold of the keyboard and pointer (active grabs on
// its window). Another client may hold them for a moment (an open menu, a
// drag), so taking them is retried for a few seconds; a saver that cannot
// hold both does not start, since keys would reach the windows under it and
// never its wake-up or its password prompt. The server drops a hold when the
// window stops being viewable, and a few servers drop it on a key of their
// own, so a running saver asks again now and then and takes back what it lost.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <string>

namespace w16::x11 {

// How long taking the hold is retried, at the start and after a loss.
constexpr int kHoldRetryMs = 5000;
// How often a running saver makes sure it still holds both.
constexpr int kHoldCheckMs = 1000;

class InputHold {
 public:
  // Tries once to take what is not held yet; true when both are held.
  bool TryTake(Display* display, Window window);
  // TryTake, again every 50 ms until both are held or ms have passed.
  bool Take(Display* display, Window window, int ms);
  // Asks the server again for both: a grab this client holds already is
  // only renewed, one it lost is taken back where nobody else has it.
  bool Renew(Display* display, Window window);
  void Release(Display* display);
  // Nothing is held any more (the window went away, say).
  void Forget() { keyboard_ = pointer_ = false; }
  bool held() const { return keyboard_ && pointer_; }
  // "the keyboard", "the pointer" or "the keyboard and pointer": what is missing.
  std::string Missing() const;

 private:
  bool keyboard_ = false;
  bool pointer_ = false;
};

// Who may hold the keyboard and pointer, where it can be known: the topmost
// full-screen override-redirect window of another client (another saver or
// locker), by its class or name and process. X does not say who holds a
// grab, so otherwise: "another program".
std::string DescribeHolder(Display* display, Window ours);

}  // namespace w16::x11
