// The client-side picture of the window: 32 bits a pixel, in shared memory
// when the server offers MIT-SHM (the server then reads it in place), else in
// our own memory sent with each put.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace w16::x11 {

class ImageMemory;

class X11Image {
 public:
  X11Image() = default;
  ~X11Image() { Reset(); }
  X11Image(const X11Image&) = delete;
  X11Image& operator=(const X11Image&) = delete;

  // A zeroed width x height image for drawables of this visual and depth;
  // shared, it lives in prepared when that is large enough.
  bool Create(Display* display, Visual* visual, int depth, int width, int height, bool tryShared,
              std::string* error, ImageMemory* prepared = nullptr);
  void Reset();

  bool empty() const { return image_ == nullptr; }
  bool shared() const { return shared_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // The pixels to write; the image counts as drawn on from then on.
  uint32_t* pixels() {
    blank_ = false;
    return pixels_;
  }
  ptrdiff_t stride() const { return stride_; }  // in pixels
  // Makes the image black; free while nothing has been drawn on it.
  void Clear();

  // Sends the part x, y, w, h (clipped to the image) to the same place of
  // the drawable. With shared memory the server reads the pixels later; a
  // put that notifies asks it to say when it has (the last of a frame's
  // puts is enough: the server reads them in order).
  void Put(Drawable drawable, GC gc, int x, int y, int w, int h, bool notify = true);
  // The event type of the server's note that a put has been read, 0 when
  // puts are not shared; the backend hands such events to PutRead.
  int completionEvent() const { return completionEvent_; }
  void PutRead(const XEvent& event);
  bool putPending() const { return putPending_; }
  // Waits until the server has read the last put, so the pixels can change.
  void WaitUntilRead();
  // Reads the drawable's pixels from 0, 0 into the image (shared images
  // only: the server writes them in place); false when it cannot.
  bool Get(Drawable drawable);

 private:
  bool CreateShared(Visual* visual, int depth, ImageMemory* prepared);
  bool CreatePlain(Visual* visual, int depth, std::string* error);

  Display* display_ = nullptr;
  XImage* image_ = nullptr;
  XShmSegmentInfo segment_{};
  bool shared_ = false;
  bool putPending_ = false;
  bool blank_ = false;  // all zeros: made or cleared, not written since
  int completionEvent_ = 0;
  unsigned long lastNotified_ = 0;  // request serial of the last notifying put
  struct Free {
    void operator()(uint32_t* p) const { std::free(p); }
  };
  std::unique_ptr<uint32_t, Free> own_;
  uint32_t* pixels_ = nullptr;
  ptrdiff_t stride_ = 0;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace w16::x11
