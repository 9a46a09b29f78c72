// The full-screen saver keeps its place: above every window that appears
// later (other programs' override-redirect windows go on top when they map,
// and the window manager cannot stack them), and holding the keyboard and
// pointer while it runs, so that nothing gets past it to the desktop.
#include <algorithm>
#include <cstdio>

#include "display/x11/x11_backend_impl.h"
#include "w16/exit_status.h"

namespace w16::x11 {

namespace {

constexpr int64_t kRaiseGapMicros = 100'000;  // two programs that both stay on top take turns
constexpr int64_t kRetakeGapMicros = 50'000;  // between tries to take back a lost hold

}  // namespace

void X11BackendImpl::StayOnTop() {
  onTop_ = true;
  // Every window mapped anywhere: one mapped later goes above ours. (A
  // compositing manager leaves a covered window's visibility unreported.)
  XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
}

bool X11BackendImpl::TakeHold(std::string* error) {
  holding_ = true;
  if (hold_.Take(display_, window_, kHoldRetryMs)) {
    nextHoldCheck_ = NowMicros() + kHoldCheckMs * 1000;
    return true;
  }
  failStatus_ = W16_EXIT_NO_HOLD;
  if (error) {
    *error = "cannot take hold of " + hold_.Missing() + " in " +
             std::to_string(kHoldRetryMs / 1000) + " s: " + DescribeHolder(display_, window_) +
             "; the saver does not start without them";
  }
  hold_.Release(display_);
  holding_ = false;
  return false;
}

void X11BackendImpl::Covered() {
  if (!onTop_) return;
  if (raiseAfter_ < 0) raiseAfter_ = lastRaise_ < 0 ? 0 : lastRaise_ + kRaiseGapMicros;
}

void X11BackendImpl::Unmapped() {
  if (!onTop_) return;
  // Another client unmapped it: the server dropped the hold with it.
  if (holding_ && holdLostAt_ < 0) {
    std::fprintf(stderr,
                 "x11: lost hold of the keyboard and pointer (another program unmapped "
                 "the window); taking it back\n");
    holdLostAt_ = NowMicros();
  }
  hold_.Forget();
  nextHoldCheck_ = 0;
  XMapRaised(display_, window_);
  if (colormapPalette_) XInstallColormap(display_, colormap_);
  lastRaise_ = NowMicros();
}

void X11BackendImpl::KeepOnTop() {
  if (!onTop_) return;
  int64_t now = NowMicros();
  if (raiseAfter_ >= 0 && now >= raiseAfter_) {
    raiseAfter_ = -1;
    lastRaise_ = now;
    XRaiseWindow(display_, window_);
    XFlush(display_);
  }
  if (!holding_ || now < nextHoldCheck_) return;
  if (hold_.held() ? hold_.Renew(display_, window_) : hold_.TryTake(display_, window_)) {
    if (holdLostAt_ >= 0) std::fprintf(stderr, "x11: holding the keyboard and pointer again\n");
    holdLostAt_ = -1;
    nextHoldCheck_ = now + kHoldCheckMs * 1000;
    return;
  }
  if (holdLostAt_ < 0) {
    holdLostAt_ = now;
    std::fprintf(stderr, "x11: lost hold of %s; taking it back\n", hold_.Missing().c_str());
  }
  nextHoldCheck_ = now + kRetakeGapMicros;
  if (now - holdLostAt_ < int64_t{kHoldRetryMs} * 1000) return;
  std::fprintf(stderr, "x11: cannot take back %s in %d s: %s; ending\n", hold_.Missing().c_str(),
               kHoldRetryMs / 1000, DescribeHolder(display_, window_).c_str());
  hold_.Release(display_);
  holding_ = false;
  Push(InputEvent{.kind = InputEvent::Kind::Close, .status = W16_EXIT_NO_HOLD});
}

int X11BackendImpl::CapWait(int timeout) const {
  if (!onTop_) return timeout;
  int64_t next = -1;
  if (holding_) next = nextHoldCheck_;
  if (raiseAfter_ >= 0 && (next < 0 || raiseAfter_ < next)) next = raiseAfter_;
  if (next < 0) return timeout;
  auto ms = static_cast<int>(std::max<int64_t>(0, (next - NowMicros() + 999) / 1000));
  return timeout < 0 ? ms : std::min(timeout, ms);
}

}  // namespace w16::x11
