// The X11 backend at run time: the wall clock, waiting on the connection,
// frame pacing and the pointer. Frames are presented in x11_present.cpp.
#include <poll.h>

#include <algorithm>
#include <cerrno>

#include "display/x11/desk/x11_desk_backend.h"
#include "display/x11/x11_backend_impl.h"

namespace w16 {

std::unique_ptr<X11Backend> CreateX11Backend(const X11Options& options, std::string* error,
                                             int* failStatus) {
  if (options.topLevelWindows) {
    auto desk = std::make_unique<x11::X11DeskBackend>();
    if (!desk->Open(options, error)) return nullptr;
    return desk;
  }
  auto backend = std::make_unique<x11::X11BackendImpl>();
  if (!backend->Open(options, error)) {
    if (failStatus) *failStatus = backend->failStatus();
    return nullptr;
  }
  return backend;
}

}  // namespace w16

namespace w16::x11 {

uint32_t X11BackendImpl::Now() { return clock_.NowMs(); }

void X11BackendImpl::WaitUntil(uint32_t deadline) {
  bool readConnection = true;
  for (;;) {
    Pump(readConnection);
    if (!input_.empty()) return;
    if (input_.TakeWake()) return;
    uint32_t now = Now();
    if (deadline != kForever && now >= deadline) return;
    int timeout = CapWait(deadline == kForever ? -1 : static_cast<int>(deadline - now));
    pollfd fds[2] = {{ConnectionNumber(display_), POLLIN, 0}, {term_.fd(), POLLIN, 0}};
    int ready = poll(fds, 2, timeout);
    if (ready < 0 && errno != EINTR) return;
    if (fds[1].revents & POLLIN) term_.Drain();
    // Nothing came from the server: the queues hold what they held, and
    // the poll tells as much as a read of the connection would (for
    // PollInput too), without another system call.
    readConnection = ready < 0 || fds[0].revents != 0;
    if (!readConnection) clock_.ConnectionRead();
  }
}

bool X11BackendImpl::PollInput(InputEvent* event) {
  // Between messages the connection is read a few times a frame at most:
  // each read is a system call, and a wait reads it anyway.
  Pump(!clock_.ReadWithin(std::chrono::milliseconds(4)));
  return input_.Pop(event);
}

bool X11BackendImpl::TakeResize(int* width, int* height) {
  if (!input_.TakeResize()) return false;
  *width = screenWidth();
  *height = screenHeight();
  return true;
}

uint32_t X11BackendImpl::NextFrameTime(uint32_t now) { return clock_.NextFrameTime(now); }

void X11BackendImpl::SetCursorVisible(bool visible) {
  if (hosted_) return;
  cursor_.Show(display_, window_, visible);
  XFlush(display_);
}

void X11BackendImpl::WarpPointer(int x, int y) {
  if (hosted_) return;
  // The middle of the emulated pixel, so the move reads back as x, y.
  XWarpPointer(display_, None, window_, 0, 0, 0, 0, x * size_.scale() + size_.scale() / 2,
               y * size_.scale() + size_.scale() / 2);
  XFlush(display_);
}

}  // namespace w16::x11
