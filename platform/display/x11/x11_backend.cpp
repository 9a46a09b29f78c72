// The X11 backend at run time: the wall clock, waiting on the connection,
// and presenting frames. A frame converts only what changed (the whole screen
// after a palette change, since every colour may have moved) into the image,
// then puts that part of the image; the image also answers exposures.
#include <poll.h>

#include <algorithm>
#include <cerrno>

#include "display/x11/x11_backend_impl.h"

namespace w16 {

std::unique_ptr<X11Backend> CreateX11Backend(const X11Options& options, std::string* error) {
  auto backend = std::make_unique<x11::X11BackendImpl>();
  if (!backend->Open(options, error)) return nullptr;
  return backend;
}

}  // namespace w16

namespace w16::x11 {

namespace {
constexpr int64_t kFrameMicros = 1'000'000 / 60;

DirtyRect Clip(const DirtyRect& r, int width, int height) {
  DirtyRect c{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width),
              std::min(r.bottom, height)};
  return c.empty() ? DirtyRect{} : c;
}
}  // namespace

int64_t X11BackendImpl::NowMicros() const {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now() - start_)
      .count();
}

uint32_t X11BackendImpl::Now() { return static_cast<uint32_t>(NowMicros() / 1000); }

void X11BackendImpl::WaitUntil(uint32_t deadline) {
  for (;;) {
    Pump();
    if (!input_.empty()) return;
    if (wakeForResize_) {
      wakeForResize_ = false;
      return;
    }
    uint32_t now = Now();
    if (deadline != kForever && now >= deadline) return;
    int timeout = deadline == kForever ? -1 : static_cast<int>(deadline - now);
    pollfd fds[2] = {{ConnectionNumber(display_), POLLIN, 0}, {term_.fd(), POLLIN, 0}};
    if (poll(fds, 2, timeout) < 0 && errno != EINTR) return;
  }
}

bool X11BackendImpl::PollInput(InputEvent* event) {
  Pump();
  if (input_.empty()) return false;
  *event = input_.front();
  input_.pop_front();
  return true;
}

bool X11BackendImpl::TakeResize(int* width, int* height) {
  if (!resizePending_) return false;
  resizePending_ = false;
  *width = screenWidth();
  *height = screenHeight();
  return true;
}

uint32_t X11BackendImpl::NextFrameTime(uint32_t now) {
  auto next = static_cast<uint32_t>((nextFrameMicros_ + 999) / 1000);
  return std::max(now, next);
}

void X11BackendImpl::Present(Screen& screen) {
  const Surface& surface = screen.surface();
  if (image_.empty() || surface.empty()) {
    screen.ClearDirty();
    return;
  }
  int visibleWidth = std::min(surface.width(), image_.width() / scale_);
  int visibleHeight = std::min(surface.height(), image_.height() / scale_);
  bool reshaped = surface.width() != shownWidth_ || surface.height() != shownHeight_ ||
                  surface.depth() != shownDepth_;
  bool all = convertAll_ || reshaped;
  if (surface.depth() == 8 && (!lutValid_ || screen.paletteVersion() != lutVersion_)) {
    lut_ = BuildIndexLut(screen.systemPalette(), format_);
    lutVersion_ = screen.paletteVersion();
    lutValid_ = true;
    all = true;
  }
  DirtyRect rect = Clip(all ? DirtyRect{0, 0, surface.width(), surface.height()} : screen.dirty(),
                        visibleWidth, visibleHeight);
  screen.ClearDirty();
  if (rect.empty() && !reshaped) return;

  image_.WaitUntilRead();
  // A smaller screen than before must not leave the old picture around it.
  if (reshaped) image_.Clear();
  if (!rect.empty()) {
    if (surface.depth() == 8) {
      ConvertIndexed(surface, rect, lut_.data(), image_.pixels(), image_.stride(), scale_);
    } else {
      ConvertDirect(surface, rect, format_, image_.pixels(), image_.stride(), scale_);
    }
  }
  if (reshaped) {
    image_.Put(window_, gc_, 0, 0, image_.width(), image_.height());
  } else {
    image_.Put(window_, gc_, rect.left * scale_, rect.top * scale_,
               (rect.right - rect.left) * scale_, (rect.bottom - rect.top) * scale_);
  }
  XFlush(display_);
  convertAll_ = false;
  shownWidth_ = surface.width();
  shownHeight_ = surface.height();
  shownDepth_ = surface.depth();
  nextFrameMicros_ = NowMicros() + kFrameMicros;
}

void X11BackendImpl::PutExposed() {
  image_.Put(window_, gc_, exposed_.left, exposed_.top, exposed_.right - exposed_.left,
             exposed_.bottom - exposed_.top);
  exposed_ = DirtyRect{};
  XFlush(display_);
}

void X11BackendImpl::SetCursorVisible(bool visible) {
  if (hosted_) return;
  if (visible) {
    XUndefineCursor(display_, window_);
  } else {
    if (!invisibleCursor_) {
      static const char kEmpty[1] = {0};
      Pixmap blank = XCreateBitmapFromData(display_, window_, kEmpty, 1, 1);
      XColor black{};
      invisibleCursor_ = XCreatePixmapCursor(display_, blank, blank, &black, &black, 0, 0);
      XFreePixmap(display_, blank);
    }
    XDefineCursor(display_, window_, invisibleCursor_);
  }
  XFlush(display_);
}

void X11BackendImpl::WarpPointer(int x, int y) {
  if (hosted_) return;
  // The middle of the emulated pixel, so the move reads back as x, y.
  XWarpPointer(display_, None, window_, 0, 0, 0, 0, x * scale_ + scale_ / 2,
               y * scale_ + scale_ / 2);
  XFlush(display_);
}

}  // namespace w16::x11
