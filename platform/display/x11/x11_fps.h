// The frames-per-second readout that -fps asks for, as screen hacks show it:
// a small child window in the bottom left corner of the window the backend
// draws in. Being a window of its own, the server clips the frames around it
// and reports copies out of the area it covers as exposures, so the readout
// never gets into the picture and the picture never over it.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <string>

namespace w16::x11 {

// "12.5 fps": frames over the microseconds they took.
std::string FpsText(int frames, int64_t micros);

class FpsReadout {
 public:
  FpsReadout() = default;
  FpsReadout(const FpsReadout&) = delete;
  FpsReadout& operator=(const FpsReadout&) = delete;

  // Makes the readout in parent (of parentHeight pixels), drawn in the
  // pixel values white and black of the parent's visual. False, with
  // nothing made, when the server has no font for it.
  bool Open(Display* display, Window parent, int parentHeight, unsigned long white,
            unsigned long black, int64_t nowMicros);
  bool open() const { return window_ != 0; }
  Window window() const { return window_; }

  // A frame was shown; the text is brought up to date twice a second.
  void Frame(int64_t nowMicros);
  // The readout's window was exposed.
  void Draw();
  // The parent changed height: back to its bottom corner.
  void Place(int parentHeight);
  // Frees what the client holds; the server's part goes with the connection.
  void Close();

 private:
  Display* display_ = nullptr;
  Window window_ = 0;
  GC gc_ = nullptr;
  XFontStruct* font_ = nullptr;
  int width_ = 0, height_ = 0;
  std::string text_ = "-- fps";
  int frames_ = 0;
  int64_t since_ = 0;
};

}  // namespace w16::x11
