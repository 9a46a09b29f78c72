/*
 * Counts shown frames and redraws their rate as text in a small child window. Open makes the font,
 * window and graphics context and starts the clock; Frame then counts, and once half a second has
 * passed it rebuilds the text, restarts the count and draws. Draw repaints the stored text, so an
 * exposure needs no new measurement. A zero window_ marks the readout as closed and turns Frame,
 * Draw and Place into no-ops.
 */
#include "display/x11/x11_fps.h"

#include <cstdio>

namespace w16::x11 {

namespace {
constexpr int64_t kUpdateMicros = 500000;
constexpr int kPad = 2;
// Wide enough for "9999.9 fps" without moving.
constexpr char kWidest[] = "0000.0 fps";
}  // namespace

std::string FpsText(int frames, int64_t micros) {
  if (micros <= 0) return "-- fps";
  char text[32];
  // 30 frames in 500000 microseconds give 60.0 fps; dividing by the time really passed keeps the
  // rate right when a frame comes late.
  std::snprintf(text, sizeof text, "%.1f fps", frames * 1e6 / static_cast<double>(micros));
  return text;
}

bool FpsReadout::Open(Display* display, Window parent, int parentHeight, unsigned long white,
                      unsigned long black, int64_t nowMicros) {
  font_ = XLoadQueryFont(display, "fixed");
  if (!font_) return false;
  display_ = display;
  // The minus 1 leaves out the string's terminating zero.
  width_ = XTextWidth(font_, kWidest, sizeof kWidest - 1) + 2 * kPad;
  height_ = font_->ascent + font_->descent + 2 * kPad;
  XSetWindowAttributes attributes{};
  attributes.background_pixel = black;
  attributes.border_pixel = black;
  attributes.override_redirect = True;  // a child of the root under -root
  attributes.event_mask = ExposureMask;
  window_ = XCreateWindow(
      display, parent, 0, parentHeight - height_, width_, height_, 0, CopyFromParent, InputOutput,
      CopyFromParent, CWBackPixel | CWBorderPixel | CWOverrideRedirect | CWEventMask, &attributes);
  XGCValues values{};
  values.foreground = white;
  values.background = black;
  values.font = font_->fid;
  values.graphics_exposures = False;
  gc_ = XCreateGC(display, window_, GCForeground | GCBackground | GCFont | GCGraphicsExposures,
                  &values);
  XMapRaised(display, window_);
  since_ = nowMicros;
  return true;
}

void FpsReadout::Frame(int64_t nowMicros) {
  if (!window_) return;
  ++frames_;
  if (nowMicros - since_ < kUpdateMicros) return;
  text_ = FpsText(frames_, nowMicros - since_);
  frames_ = 0;
  since_ = nowMicros;
  Draw();
}

void FpsReadout::Draw() {
  if (!window_) return;
  XClearWindow(display_, window_);
  // The y given to XDrawString is the baseline, hence the ascent.
  XDrawString(display_, window_, gc_, kPad, kPad + font_->ascent, text_.c_str(),
              static_cast<int>(text_.size()));
}

void FpsReadout::Close() {
  if (gc_) XFreeGC(display_, gc_);
  if (font_) XFreeFont(display_, font_);
  gc_ = nullptr;
  font_ = nullptr;
  window_ = 0;
}

void FpsReadout::Place(int parentHeight) {
  if (window_) XMoveWindow(display_, window_, 0, parentHeight - height_);
}

}  // namespace w16::x11
