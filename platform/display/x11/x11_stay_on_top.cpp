// The full-screen saver keeps its place: above every window that appears
// later (other programs' override-redirect windows go on top when they map,
// and the window manager cannot stack them), and holding the keyboard and
// pointer while it runs, so that nothing gets past it to the desktop.
#include "display/x11/x11_stay_on_top.h"

#include <algorithm>
#include <cstdio>

#include "display/x11/x11_backend_impl.h"
#include "w16/exit_status.h"

namespace w16::x11 {

namespace {

constexpr int64_t kRaiseGapMicros = 100'000;  // two programs that both stay on top take turns
constexpr int64_t kRetakeGapMicros = 50'000;  // between tries to take back a lost hold

}  // namespace

void TopKeeper::Start(Display* display) {
  onTop_ = true;
  // Every window mapped anywhere: one mapped later goes above ours. (A
  // compositing manager leaves a covered window's visibility unreported.)
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
}

bool TopKeeper::TakeHold(Display* display, Window window, int64_t now, std::string* error) {
  holding_ = true;
  if (hold_.Take(display, window, kHoldRetryMs)) {
    nextHoldCheck_ = now + kHoldCheckMs * 1000;
    return true;
  }
  if (error) {
    *error = "cannot take hold of " + hold_.Missing() + " in " +
             std::to_string(kHoldRetryMs / 1000) + " s: " + DescribeHolder(display, window) +
             "; the saver does not start without them";
  }
  hold_.Release(display);
  holding_ = false;
  return false;
}

void TopKeeper::Covered() {
  if (!onTop_) return;
  if (raiseAfter_ < 0) raiseAfter_ = lastRaise_ < 0 ? 0 : lastRaise_ + kRaiseGapMicros;
}

void TopKeeper::Unmapped(Display* display, Window window, int64_t now) {
  // The server dropped the hold with the window.
  if (holding_ && holdLostAt_ < 0) {
    std::fprintf(stderr,
                 "x11: lost hold of the keyboard and pointer (another program unmapped "
                 "the window); taking it back\n");
    holdLostAt_ = now;
  }
  hold_.Forget();
  nextHoldCheck_ = 0;
  XMapRaised(display, window);
  lastRaise_ = now;
}

bool TopKeeper::Keep(Display* display, Window window, int64_t now) {
  if (!onTop_) return true;
  if (raiseAfter_ >= 0 && now >= raiseAfter_) {
    raiseAfter_ = -1;
    lastRaise_ = now;
    XRaiseWindow(display, window);
    XFlush(display);
  }
  if (!holding_ || now < nextHoldCheck_) return true;
  if (hold_.held() ? hold_.Renew(display, window) : hold_.TryTake(display, window)) {
    if (holdLostAt_ >= 0) std::fprintf(stderr, "x11: holding the keyboard and pointer again\n");
    holdLostAt_ = -1;
    nextHoldCheck_ = now + kHoldCheckMs * 1000;
    return true;
  }
  if (holdLostAt_ < 0) {
    holdLostAt_ = now;
    std::fprintf(stderr, "x11: lost hold of %s; taking it back\n", hold_.Missing().c_str());
  }
  nextHoldCheck_ = now + kRetakeGapMicros;
  if (now - holdLostAt_ < int64_t{kHoldRetryMs} * 1000) return true;
  std::fprintf(stderr, "x11: cannot take back %s in %d s: %s; ending\n", hold_.Missing().c_str(),
               kHoldRetryMs / 1000, DescribeHolder(display, window).c_str());
  hold_.Release(display);
  holding_ = false;
  return false;
}

int TopKeeper::CapWait(int timeout, int64_t now) const {
  if (!onTop_) return timeout;
  int64_t next = -1;
  if (holding_) next = nextHoldCheck_;
  if (raiseAfter_ >= 0 && (next < 0 || raiseAfter_ < next)) next = raiseAfter_;
  if (next < 0) return timeout;
  auto ms = static_cast<int>(std::max<int64_t>(0, (next - now + 999) / 1000));
  return timeout < 0 ? ms : std::min(timeout, ms);
}

// The backend's side: its window, its clock, and what ends the run.

void X11BackendImpl::StayOnTop() { top_.Start(display_); }

bool X11BackendImpl::TakeHold(std::string* error) {
  if (top_.TakeHold(display_, window_, NowMicros(), error)) return true;
  failStatus_ = W16_EXIT_NO_HOLD;
  return false;
}

void X11BackendImpl::Unmapped() {
  if (!top_.active()) return;
  top_.Unmapped(display_, window_, NowMicros());
  colormap_.Install(display_);
}

void X11BackendImpl::KeepOnTop() {
  if (!top_.Keep(display_, window_, NowMicros()))
    Push(InputEvent{.kind = InputEvent::Kind::Close, .status = W16_EXIT_NO_HOLD});
}

int X11BackendImpl::CapWait(int timeout) const { return top_.CapWait(timeout, NowMicros()); }

}  // namespace w16::x11
