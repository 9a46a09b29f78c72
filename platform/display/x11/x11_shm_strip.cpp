/*
 * Reads rows of a drawable into a System V segment mapped by both this process and the X server.
 * Create sets rows_ only once everything has worked, and Read refuses while it is zero. The
 * destructor releases whatever Create got as far as making.
 */
#include "display/x11/x11_shm_strip.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include "display/x11/x11_errors.h"

namespace w16::x11 {

ShmStrip::~ShmStrip() {
  if (!image_) return;
  if (segment_.shmaddr) {
    XShmDetach(display_, &segment_);
    XSync(display_, False);
    shmdt(segment_.shmaddr);
  }
  image_->data = nullptr;  // the segment's, not Xlib's to free
  XDestroyImage(image_);
}

bool ShmStrip::Create(Display* display, Visual* visual, int depth, int width, int rows) {
  // A failed Create may leave image_ set, and then a second call is refused too.
  if (image_ || width <= 0 || rows <= 0 || !XShmQueryExtension(display)) return false;
  display_ = display;
  image_ = XShmCreateImage(display, visual, depth, ZPixmap, nullptr, &segment_, width, rows);
  if (!image_) return false;
  if (image_->bits_per_pixel != 32) return false;
  segment_.shmid = shmget(IPC_PRIVATE, size_t(image_->bytes_per_line) * rows, IPC_CREAT | 0600);
  if (segment_.shmid < 0) return false;
  void* address = shmat(segment_.shmid, nullptr, 0);
  // Marked for removal now, so the segment goes away with us however we end.
  shmctl(segment_.shmid, IPC_RMID, nullptr);
  if (address == reinterpret_cast<void*>(-1)) return false;
  segment_.shmaddr = image_->data = static_cast<char*>(address);
  segment_.readOnly = False;
  // A server on another machine refuses the attach.
  ErrorTrap trap(display);
  // The attach is only a request, so a refusal comes back as an X error for the trap.
  if (!XShmAttach(display, &segment_) || trap.Check() != 0) {
    shmdt(address);
    // Null here keeps the destructor from detaching a second time.
    segment_.shmaddr = nullptr;
    return false;
  }
  rows_ = rows;
  stride_ = image_->bytes_per_line / 4;
  return true;
}

const uint32_t* ShmStrip::Read(Drawable drawable, int x, int y) {
  if (rows_ == 0) return nullptr;
  if (!XShmGetImage(display_, drawable, image_, x, y, AllPlanes)) return nullptr;
  return reinterpret_cast<const uint32_t*>(image_->data);
}

}  // namespace w16::x11
