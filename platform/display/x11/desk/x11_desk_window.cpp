// A top-level window of the program as an X window of its own. The window
// manager frames it, places it where the program placed it and lets the user
// move it; the program's window stays where it is on the emulated screen, so
// what it draws and the messages it gets are those of any other run.
#include "display/x11/desk/x11_desk_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>

#include "display/x11/x11_identity.h"
#include "display/x11/x11_keys.h"

namespace w16::x11 {

namespace {

constexpr long kEvents = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                         PointerMotionMask | FocusChangeMask | ExposureMask | StructureNotifyMask;

// Latin-1 for WM_NAME: code page 1252's own characters have no place there.
std::string Latin1OfCp1252(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (static_cast<unsigned char>(c) >= 0x80 && static_cast<unsigned char>(c) < 0xA0) c = '?';
  return out;
}

}  // namespace

DeskWindow::DeskWindow(const DeskContext& context, const TopLevelWindow& t, Window transientFor,
                       int offsetX, int offsetY)
    : context_(context), shown_(t), offsetX_(offsetX), offsetY_(offsetY) {
  Display* d = context_.display;
  XSetWindowAttributes a{};
  a.background_pixel = context_.format.Pack(0xC0, 0xC0, 0xC0);
  a.border_pixel = 0;
  a.colormap = context_.colormap;
  a.event_mask = kEvents;
  // A menu opens and closes on its own, where it was asked to.
  a.override_redirect = t.framed ? False : True;
  a.save_under = t.framed ? False : True;
  window_ = XCreateWindow(
      d, context_.root, t.left * context_.scale + offsetX_, t.top * context_.scale + offsetY_,
      std::max(width(), 1), std::max(height(), 1), 0, context_.depth, InputOutput, context_.visual,
      CWBackPixel | CWBorderPixel | CWColormap | CWEventMask | CWOverrideRedirect | CWSaveUnder,
      &a);
  gc_ = XCreateGC(d, window_, 0, nullptr);

  SetProgramIdentity(d, window_, context_.program);
  XSetWMProtocols(d, window_, const_cast<Atom*>(&context_.wmDeleteWindow), 1);
  if (XWMHints* hints = XAllocWMHints()) {
    hints->flags = InputHint | StateHint;
    hints->input = True;
    hints->initial_state = NormalState;
    XSetWMHints(d, window_, hints);
    XFree(hints);
  }
  Atom type = t.framed ? context_.typeDialog : context_.typePopupMenu;
  XChangeProperty(d, window_, context_.netWmWindowType, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&type), 1);
  if (t.framed) SetFrameHints();
  if (transientFor) XSetTransientForHint(d, window_, transientFor);
  SetCaption(t.caption);
  SetSizeHints();
  Resize();
}

DeskWindow::~DeskWindow() {
  if (image_) {
    image_->data = nullptr;  // pixels_ owns them
    XDestroyImage(image_);
  }
  if (gc_) XFreeGC(context_.display, gc_);
  XDestroyWindow(context_.display, window_);
}

void DeskWindow::SetCaption(const std::string& caption) {
  Display* d = context_.display;
  XStoreName(d, window_, Latin1OfCp1252(caption).c_str());
  std::string utf8 = Utf8OfCp1252(caption);
  XChangeProperty(d, window_, context_.netWmName, context_.utf8, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(utf8.data()),
                  static_cast<int>(utf8.size()));
}

void DeskWindow::SetFrameHints() {
  // The program draws its windows' frames and captions itself (with the
  // system menu box): the window manager adds none, so that each shows one
  // title bar. It keeps the window's functions but resizing and
  // maximising, which a window of one size has no use for.
  SetMotifHints(context_.display, window_, kMotifMove | kMotifMinimize | kMotifClose, 0);
}

void DeskWindow::SetSizeHints() {
  // The emulated window has one size: the X window keeps it. Its place is
  // the program's choice, which the window manager is asked to honour.
  if (XSizeHints* hints = XAllocSizeHints()) {
    hints->flags = PMinSize | PMaxSize | PPosition | USPosition;
    hints->x = shown_.left * context_.scale + offsetX_ + movedX_;
    hints->y = shown_.top * context_.scale + offsetY_ + movedY_;
    hints->min_width = hints->max_width = std::max(width(), 1);
    hints->min_height = hints->max_height = std::max(height(), 1);
    XSetWMNormalHints(context_.display, window_, hints);
    XFree(hints);
  }
}

void DeskWindow::Resize() {
  if (image_) {
    image_->data = nullptr;
    XDestroyImage(image_);
    image_ = nullptr;
  }
  converted_ = false;
  int w = width(), h = height();
  if (w <= 0 || h <= 0) return;
  pixels_.assign(size_t(w) * size_t(h), 0);
  image_ = XCreateImage(context_.display, context_.visual, static_cast<unsigned>(context_.depth),
                        ZPixmap, 0, reinterpret_cast<char*>(pixels_.data()),
                        static_cast<unsigned>(w), static_cast<unsigned>(h), 32, w * 4);
}

void DeskWindow::Update(const TopLevelWindow& t, Window transientFor) {
  Display* d = context_.display;
  TopLevelWindow before = shown_;
  shown_ = t;
  if (t.caption != before.caption) SetCaption(t.caption);
  if (t.owner != before.owner) {
    if (transientFor)
      XSetTransientForHint(d, window_, transientFor);
    else
      XDeleteProperty(d, window_, XA_WM_TRANSIENT_FOR);
  }
  bool moved = t.left != before.left || t.top != before.top;
  bool sized = t.right - t.left != before.right - before.left ||
               t.bottom - t.top != before.bottom - before.top;
  if (!moved && !sized) return;
  SetSizeHints();
  if (sized) Resize();
  XMoveResizeWindow(d, window_, t.left * context_.scale + offsetX_ + movedX_,
                    t.top * context_.scale + offsetY_ + movedY_, std::max(width(), 1),
                    std::max(height(), 1));
}

void DeskWindow::Map() { XMapRaised(context_.display, window_); }

void DeskWindow::Show(const Screen& screen, const uint32_t* lut,
                      const std::vector<DirtyRect>& parts) {
  if (!image_) return;
  converted_ = true;
  const Surface& surface = screen.surface();
  int s = context_.scale, w = width();
  for (const DirtyRect& part : parts) {
    DirtyRect area = Intersect(part, DirtyRect{std::max(shown_.left, 0), std::max(shown_.top, 0),
                                               std::min(shown_.right, surface.width()),
                                               std::min(shown_.bottom, surface.height())});
    if (area.empty()) continue;
    size_t from = size_t((area.left - shown_.left) * s),
           count = size_t((area.right - area.left) * s);
    for (int y = area.top; y < area.bottom; ++y) {
      uint32_t* row = pixels_.data() + size_t((y - shown_.top) * s) * size_t(w);
      uint32_t* out = row + from;
      for (int x = area.left; x < area.right; ++x, out += s)
        std::fill_n(out, s, ImagePixel(surface.Get(x, y), surface.depth(), lut, context_.format));
      for (int i = 1; i < s; ++i)
        std::copy_n(row + from, count, row + from + size_t(i) * size_t(w));
    }
    if (!mapped_) continue;  // the first expose sends it
    XPutImage(context_.display, window_, gc_, image_, (area.left - shown_.left) * s,
              (area.top - shown_.top) * s, (area.left - shown_.left) * s,
              (area.top - shown_.top) * s, static_cast<unsigned>((area.right - area.left) * s),
              static_cast<unsigned>((area.bottom - area.top) * s));
  }
}

void DeskWindow::Exposed(int x, int y, int w, int h) {
  DirtyRect r{x, y, x + w, y + h};
  exposed_ = Union(exposed_, r);
}

void DeskWindow::SendExposed() {
  if (exposed_.empty() || !image_ || !converted_) return;
  DirtyRect r{std::max(exposed_.left, 0), std::max(exposed_.top, 0),
              std::min(exposed_.right, width()), std::min(exposed_.bottom, height())};
  exposed_ = DirtyRect{};
  if (r.left >= r.right || r.top >= r.bottom) return;
  XPutImage(context_.display, window_, gc_, image_, r.left, r.top, r.left, r.top,
            static_cast<unsigned>(r.right - r.left), static_cast<unsigned>(r.bottom - r.top));
}

bool DeskWindow::RootPosition(int* x, int* y) const {
  Window child;
  return XTranslateCoordinates(context_.display, window_, context_.root, 0, 0, x, y, &child);
}

void DeskWindow::Mapped() {
  if (mapped_) return;
  mapped_ = true;
  int x, y;
  if (RootPosition(&x, &y)) {
    // The frame the window manager put around it, or where else it chose.
    shiftX_ = x - (shown_.left * context_.scale + offsetX_ + movedX_);
    shiftY_ = y - (shown_.top * context_.scale + offsetY_ + movedY_);
  }
  Exposed(0, 0, width(), height());
}

void DeskWindow::Configured() {
  if (!mapped_) return;
  int x, y;
  if (!RootPosition(&x, &y)) return;
  // Whatever is not the program's place nor the window manager's first
  // choice is the user's move.
  movedX_ = x - shiftX_ - (shown_.left * context_.scale + offsetX_);
  movedY_ = y - shiftY_ - (shown_.top * context_.scale + offsetY_);
}

}  // namespace w16::x11
