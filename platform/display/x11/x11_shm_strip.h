// A few full-width rows of a drawable read through shared memory: the server
// writes them in place, and a strip small enough to stay in cache costs few
// page faults however large the desktop is.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstddef>
#include <cstdint>

namespace w16::x11 {

class ShmStrip {
 public:
  ShmStrip() = default;
  ~ShmStrip();
  ShmStrip(const ShmStrip&) = delete;
  ShmStrip& operator=(const ShmStrip&) = delete;

  // A strip of width x rows pixels of 32 bits for drawables of this visual
  // and depth; false when the server cannot share memory with us.
  bool Create(Display* display, Visual* visual, int depth, int width, int rows);
  int rows() const { return rows_; }
  // Reads rows y .. y + rows() - 1 of the drawable from column x (which must
  // have them);
  // the pixels until the next Read, or null when the server refused. The
  // caller holds an ErrorTrap: the refusal comes with the reply.
  const uint32_t* Read(Drawable drawable, int x, int y);
  ptrdiff_t stride() const { return stride_; }  // in pixels

 private:
  Display* display_ = nullptr;
  XImage* image_ = nullptr;
  XShmSegmentInfo segment_{};
  int rows_ = 0;
  ptrdiff_t stride_ = 0;
};

}  // namespace w16::x11
