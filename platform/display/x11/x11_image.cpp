#include "display/x11/x11_image.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "display/x11/x11_errors.h"
#include "display/x11/x11_image_memory.h"
#include "display/x11/x11_pages.h"

namespace w16::x11 {

namespace {
// The pixels and the segment record are ours, not Xlib's to free.
void DestroyImage(XImage* image) {
  image->data = nullptr;
  image->obdata = nullptr;
  XDestroyImage(image);
}
}  // namespace

bool X11Image::Create(Display* display, Visual* visual, int depth, int width, int height,
                      bool tryShared, std::string* error, ImageMemory* prepared) {
  Reset();
  display_ = display;
  width_ = width;
  height_ = height;
  if (width <= 0 || height <= 0) {
    if (error) *error = "the window has no area";
    return false;
  }
  if (tryShared && XShmQueryExtension(display) && CreateShared(visual, depth, prepared))
    return true;
  return CreatePlain(visual, depth, error);
}

bool X11Image::CreateShared(Visual* visual, int depth, ImageMemory* prepared) {
  segment_ = XShmSegmentInfo{};
  XImage* image =
      XShmCreateImage(display_, visual, depth, ZPixmap, nullptr, &segment_, width_, height_);
  if (!image) return false;
  if (image->bits_per_pixel != 32) {
    DestroyImage(image);
    return false;
  }
  size_t bytes = static_cast<size_t>(image->bytes_per_line) * height_;
  char* address = nullptr;
  // A prepared segment has its pages in already.
  bool fresh = !prepared || !prepared->Take(bytes, &segment_.shmid, &address);
  if (fresh) {
    segment_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (segment_.shmid < 0) {
      DestroyImage(image);
      return false;
    }
    void* attached = shmat(segment_.shmid, nullptr, 0);
    if (attached == reinterpret_cast<void*>(-1)) {
      shmctl(segment_.shmid, IPC_RMID, nullptr);
      DestroyImage(image);
      return false;
    }
    address = static_cast<char*>(attached);
  }
  segment_.shmaddr = image->data = address;
  segment_.readOnly = False;
  bool attached = false;
  {
    // A server on another machine refuses the attach.
    ErrorTrap trap(display_);
    attached = XShmAttach(display_, &segment_) && trap.Check() == 0;
  }
  // Marked for removal now (a prepared one may be already), so the segment
  // goes away with us however we end.
  shmctl(segment_.shmid, IPC_RMID, nullptr);
  if (!attached) {
    shmdt(address);
    DestroyImage(image);
    segment_ = XShmSegmentInfo{};
    return false;
  }
  image_ = image;
  shared_ = true;
  completionEvent_ = XShmGetEventBase(display_) + ShmCompletion;
  pixels_ = reinterpret_cast<uint32_t*>(image->data);
  stride_ = image->bytes_per_line / 4;
  // A new segment reads as zeros already; only its pages are missing.
  if (fresh) TouchZeroedPages(address, bytes, ImageTouchers(bytes));
  blank_ = true;
  return true;
}

bool X11Image::CreatePlain(Visual* visual, int depth, std::string* error) {
  XImage* image =
      XCreateImage(display_, visual, depth, ZPixmap, 0, nullptr, width_, height_, 32, 0);
  if (!image || image->bits_per_pixel != 32) {
    if (image) DestroyImage(image);
    if (error) *error = "the display's pixel format is not 32 bits a pixel";
    return false;
  }
  // Our pixels are in this machine's order; Xlib swaps them for a server
  // that wants the other.
  image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  stride_ = image->bytes_per_line / 4;
  // Page-aligned like a shared segment: rows that start at the same offset
  // within a page as the screen's rows make copying them several times slower.
  size_t bytes = (static_cast<size_t>(image->bytes_per_line) * height_ + 4095) / 4096 * 4096;
  own_.reset(static_cast<uint32_t*>(std::aligned_alloc(4096, bytes)));
  if (!own_) {
    DestroyImage(image);
    if (error) *error = "no memory for the window's image";
    return false;
  }
  image->data = reinterpret_cast<char*>(own_.get());
  image_ = image;
  pixels_ = own_.get();
  Clear();
  return true;
}

void X11Image::Reset() {
  if (image_) {
    if (shared_) {
      XShmDetach(display_, &segment_);
      XSync(display_, False);
      shmdt(segment_.shmaddr);
    }
    DestroyImage(image_);
  }
  image_ = nullptr;
  shared_ = false;
  putPending_ = false;
  blank_ = false;
  completionEvent_ = 0;
  own_.reset();
  pixels_ = nullptr;
  stride_ = 0;
}

void X11Image::Clear() {
  if (!pixels_ || blank_) return;
  WaitUntilRead();
  std::memset(pixels_, 0, static_cast<size_t>(stride_) * height_ * sizeof(uint32_t));
  blank_ = true;
}

void X11Image::Put(Drawable drawable, GC gc, int x, int y, int w, int h, bool notify) {
  if (!image_) return;
  int x0 = std::max(x, 0), y0 = std::max(y, 0);
  int x1 = std::min(x + w, width_), y1 = std::min(y + h, height_);
  if (x1 <= x0 || y1 <= y0) return;
  if (shared_) {
    if (notify) lastNotified_ = NextRequest(display_);
    XShmPutImage(display_, drawable, gc, image_, x0, y0, x0, y0, x1 - x0, y1 - y0,
                 notify ? True : False);
    putPending_ = true;
  } else {
    XPutImage(display_, drawable, gc, image_, x0, y0, x0, y0, x1 - x0, y1 - y0);
  }
}

void X11Image::PutRead(const XEvent& event) {
  // A note about an older put says nothing about the newer ones.
  if (putPending_ && event.xany.serial >= lastNotified_) putPending_ = false;
}

bool X11Image::Get(Drawable drawable) {
  if (!image_ || !shared_) return false;
  WaitUntilRead();
  blank_ = false;
  ErrorTrap trap(display_);
  return XShmGetImage(display_, drawable, image_, 0, 0, AllPlanes) && trap.Check() == 0;
}

void X11Image::WaitUntilRead() {
  if (!putPending_) return;
  // The server handles requests in order: once the sync is answered, the
  // put has been read.
  XSync(display_, False);
  putPending_ = false;
}

}  // namespace w16::x11
