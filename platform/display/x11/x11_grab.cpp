// Looking at the desktop from outside the backend: its size, and a copy of
// what it shows for the emulated desktop's picture.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <memory>
#include <system_error>
#include <thread>

#include "core/quoted.h"
#include "display/frame/convert.h"
#include "display/x11/x11_backend.h"
#include "display/x11/x11_errors.h"
#include "display/x11/x11_grab_resample.h"
#include "display/x11/x11_monitors.h"
#include "display/x11/x11_pages.h"
#include "display/x11/x11_scale.h"
#include "display/x11/x11_shm_strip.h"

namespace w16 {

namespace {

struct DisplayCloser {
  void operator()(Display* d) const { XCloseDisplay(d); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

DisplayPtr OpenDisplay(std::string* error) {
  DisplayPtr display(XOpenDisplay(nullptr));
  if (!display) {
    const char* name = std::getenv("DISPLAY");
    if (error) *error = "cannot open the X display " + Quoted(name ? name : "");
  } else {
    x11::InstallErrorHandlers();
  }
  return display;
}

x11::PixelFormat FormatOf(const Visual* visual) {
  x11::PixelFormat format;
  format.redMask = static_cast<uint32_t>(visual->red_mask);
  format.greenMask = static_cast<uint32_t>(visual->green_mask);
  format.blueMask = static_cast<uint32_t>(visual->blue_mask);
  return format;
}

// Strips of about this many bytes: larger ones are read more slowly by the
// server (it writes them into fresh pages), smaller ones take more trips.
constexpr size_t kStripBytes = 1 << 20;

// Reads the drawable a strip of rows at a time through shared memory, into
// two strips in turn: while the server fills one, a thread resamples the
// other, still in cache. False when memory cannot be shared with the server.
bool GrabInStrips(Display* display, Visual* visual, Drawable drawable, int originX, int originY,
                  int w, int h, int width, int height, std::vector<uint8_t>* rgb) {
  size_t bytes = size_t(width) * height * 3;
  // Huge pages make the first touch of a 4K desktop's picture a few times cheaper.
  rgb->clear();
  rgb->reserve(bytes);
  x11::AdviseHugePages(rgb->data(), bytes);
  rgb->assign(bytes, 0);
  x11::BandResampler resampler(w, h, FormatOf(visual), width, height, rgb->data());
  // Room for at least the rows one destination row covers.
  int rows = int(std::max<size_t>(kStripBytes / (size_t(w) * 4), 1));
  rows = std::min(std::max(rows, resampler.SourceBottom(0) - resampler.SourceTop(0) + 1), h);
  int depth = DefaultDepth(display, DefaultScreen(display));
  x11::ShmStrip strips[2];
  if (!strips[0].Create(display, visual, depth, w, rows)) return false;
  bool two = strips[1].Create(display, visual, depth, w, rows);
  // One strip is resampled at a time, so the one being read is free.
  std::thread worker;
  auto finish = [&worker] {
    if (worker.joinable()) worker.join();
  };
  bool ok = true;
  x11::ErrorTrap trap(display);
  for (int y0 = 0, k = 0; y0 < height; k = two ? 1 - k : 0) {
    // As many destination rows as the strip holds the source of.
    int top = resampler.SourceTop(y0), y1 = y0 + 1;
    while (y1 < height && resampler.SourceBottom(y1) - top <= rows) ++y1;
    // The last strip ends at the drawable's bottom, overlapping the one before.
    int read = std::min(top, h - rows);
    if (!two) finish();
    const uint32_t* pixels = strips[k].Read(drawable, originX, originY + read);
    finish();
    if (!pixels) {
      ok = false;
      break;
    }
    pixels += ptrdiff_t(top - read) * strips[k].stride();
    auto resample = [&resampler, pixels, stride = strips[k].stride(), top, y0, y1] {
      resampler.Rows(pixels, stride, top, y0, y1);
    };
    try {
      worker = std::thread(resample);
    } catch (const std::system_error&) {
      resample();
    }
    y0 = y1;
  }
  finish();
  return ok;
}

// Reads the w x h pixels at x0, y0 of a drawable of the default visual's
// depth and resamples them.
bool GrabDrawable(Display* display, Drawable drawable, int x0, int y0, int w, int h, int width,
                  int height, std::vector<uint8_t>* rgb) {
  Visual* visual = DefaultVisual(display, DefaultScreen(display));
  if (visual->c_class != TrueColor && visual->c_class != DirectColor) return false;
  if (GrabInStrips(display, visual, drawable, x0, y0, w, h, width, height, rgb)) return true;
  XImage* image = nullptr;
  {
    x11::ErrorTrap trap(display);
    image = XGetImage(display, drawable, x0, y0, w, h, AllPlanes, ZPixmap);
    if (trap.Check() != 0 && image) {
      XDestroyImage(image);
      image = nullptr;
    }
  }
  if (!image) return false;
  std::vector<uint32_t> pixels;
  const uint32_t* data = nullptr;
  ptrdiff_t stride = 0;
  bool nativeOrder =
      image->byte_order == (std::endian::native == std::endian::little ? LSBFirst : MSBFirst);
  if (image->bits_per_pixel == 32 && nativeOrder) {
    data = reinterpret_cast<const uint32_t*>(image->data);
    stride = image->bytes_per_line / 4;
  } else {
    pixels.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        pixels[static_cast<size_t>(y) * w + x] = static_cast<uint32_t>(XGetPixel(image, x, y));
      }
    }
    data = pixels.data();
    stride = w;
  }
  x11::ResampleToRgb(data, stride, w, h, FormatOf(visual), width, height, rgb);
  XDestroyImage(image);
  return true;
}

}  // namespace

bool X11DesktopSize(int* width, int* height, std::string* error,
                    std::pair<int, int>* displayPixels) {
  DisplayPtr display = OpenDisplay(error);
  if (!display) return false;
  int screen = DefaultScreen(display.get());
  // The root window spans every monitor.
  int w = DisplayWidth(display.get(), screen);
  int h = DisplayHeight(display.get(), screen);
  // The dialogs and previews appear on one monitor: its width sets the scale.
  MonitorArea primary = X11PrimaryMonitor(display.get());
  int scale = 1;
  if (!x11::ResolveScale(0, std::getenv("W16_SCALE"), primary.width, primary.height, &scale, error))
    return false;
  *width = w / scale;
  *height = h / scale;
  if (displayPixels) *displayPixels = {w, h};
  return true;
}

bool X11GrabRoot(int width, int height, std::vector<uint8_t>* rgb, std::string* error) {
  if (width <= 0 || height <= 0) {
    if (error) *error = "nothing to grab into";
    return false;
  }
  DisplayPtr display = OpenDisplay(error);
  if (!display) return false;
  int screen = DefaultScreen(display.get());
  if (!GrabDrawable(display.get(), RootWindow(display.get(), screen), 0, 0,
                    DisplayWidth(display.get(), screen), DisplayHeight(display.get(), screen),
                    width, height, rgb)) {
    if (error) *error = "cannot read the desktop's pixels";
    return false;
  }
  return true;
}

bool X11GrabHostScreenshot(unsigned long window, int width, int height, std::vector<uint8_t>* rgb) {
  if (width <= 0 || height <= 0) return false;
  DisplayPtr display = OpenDisplay(nullptr);
  if (!display) return false;
  Display* d = display.get();
  Window root = DefaultRootWindow(d);
  Atom property = XInternAtom(d, "_SCREENSAVER_SCREENSHOT", True);
  if (property == None) return false;
  Pixmap pixmap = None;
  for (Window w : {window == kX11RootWindow ? root : static_cast<Window>(window), root}) {
    x11::ErrorTrap trap(d);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, property, 0, 1, False, XA_PIXMAP, &type, &format, &count, &after,
                           &data) == Success &&
        trap.Check() == 0 && type == XA_PIXMAP && format == 32 && count == 1 && data) {
      // Format 32 properties come as longs.
      pixmap = static_cast<Pixmap>(*reinterpret_cast<unsigned long*>(data));
    }
    if (data) XFree(data);
    if (pixmap != None) break;
  }
  if (pixmap == None) return false;
  Window ignoredRoot;
  int x, y;
  unsigned int w = 0, h = 0, border, depth = 0;
  {
    x11::ErrorTrap trap(d);
    if (!XGetGeometry(d, pixmap, &ignoredRoot, &x, &y, &w, &h, &border, &depth) ||
        trap.Check() != 0) {
      return false;
    }
  }
  if (static_cast<int>(depth) != DefaultDepth(d, DefaultScreen(d))) return false;
  return GrabDrawable(d, pixmap, 0, 0, static_cast<int>(w), static_cast<int>(h), width, height,
                      rgb);
}

bool X11GrabArea(int x, int y, int w, int h, int width, int height, std::vector<uint8_t>* rgb,
                 std::string* error) {
  if (width <= 0 || height <= 0 || w <= 0 || h <= 0) {
    if (error) *error = "nothing to grab into";
    return false;
  }
  DisplayPtr display = OpenDisplay(error);
  if (!display) return false;
  if (!GrabDrawable(display.get(), DefaultRootWindow(display.get()), x, y, w, h, width, height,
                    rgb)) {
    if (error) *error = "cannot read the desktop's pixels";
    return false;
  }
  return true;
}

bool X11GrabUnderWindow(unsigned long window, int width, int height, std::vector<uint8_t>* rgb,
                        std::string* error) {
  if (width <= 0 || height <= 0) {
    if (error) *error = "nothing to grab into";
    return false;
  }
  DisplayPtr display = OpenDisplay(error);
  if (!display) return false;
  Display* d = display.get();
  int screen = DefaultScreen(d);
  Window root = RootWindow(d, screen);
  Window w = window == kX11RootWindow ? root : static_cast<Window>(window);
  XWindowAttributes a;
  int x = 0, y = 0;
  {
    x11::ErrorTrap trap(d);
    Window child;
    if (!XGetWindowAttributes(d, w, &a) ||
        !XTranslateCoordinates(d, w, root, 0, 0, &x, &y, &child) || trap.Check() != 0) {
      if (error) *error = "the window is gone";
      return false;
    }
  }
  // Only the part on the screen can be read; it stands for the whole.
  int left = std::max(x, 0), top = std::max(y, 0);
  int right = std::min(x + a.width, DisplayWidth(d, screen));
  int bottom = std::min(y + a.height, DisplayHeight(d, screen));
  if (right <= left || bottom <= top) {
    if (error) *error = "the window is off the screen";
    return false;
  }
  if (!GrabDrawable(d, root, left, top, right - left, bottom - top, width, height, rgb)) {
    if (error) *error = "cannot read the screen's pixels";
    return false;
  }
  return true;
}

}  // namespace w16
