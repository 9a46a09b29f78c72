// One of the program's top-level windows shown as an X window of its own:
// the window's rectangle of the emulated screen, put into an X window of its
// size that the window manager frames, places and moves like any dialog.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/backend.h"
#include "core/screen.h"
#include "display/frame/convert.h"

namespace w16::x11 {

// What every desk window of one connection shares.
struct DeskContext {
  Display* display = nullptr;
  Window root = 0;
  Visual* visual = nullptr;
  int depth = 0;
  Colormap colormap = 0;
  PixelFormat format;
  int scale = 1;
  std::string program;  // the windows' class (x11_identity.h)
  Atom wmProtocols = 0, wmDeleteWindow = 0, utf8 = 0, netWmName = 0;
  Atom netWmWindowType = 0, typeDialog = 0, typePopupMenu = 0, netActiveWindow = 0;
  Atom netWmMoveResize = 0;
};

class DeskWindow {
 public:
  // Creates (unmapped) the X window for t; offsetX/Y (display pixels) are
  // added to where the emulated window stands, so that a dialog opened from
  // a window the user moved opens where its owner now is.
  DeskWindow(const DeskContext& context, const TopLevelWindow& t, Window transientFor, int offsetX,
             int offsetY);
  ~DeskWindow();
  DeskWindow(const DeskWindow&) = delete;
  DeskWindow& operator=(const DeskWindow&) = delete;

  // Follows the emulated window: size, place, caption, owner.
  void Update(const TopLevelWindow& t, Window transientFor);
  void Map();

  // Converts these parts of the screen (screen pixels, the window's own:
  // own_parts.h), through lut at depth 8, and sends them; what the window
  // holds elsewhere stays.
  void Show(const Screen& screen, const uint32_t* lut, const std::vector<DirtyRect>& parts);
  // Its own parts have been shown once (a new window takes all of them).
  bool converted() const { return converted_; }
  // The window's rectangle (display pixels) is to be sent again.
  void Exposed(int x, int y, int width, int height);
  void SendExposed();

  // The X server's notes about the window.
  void Mapped();
  void Configured();

  Window window() const { return window_; }
  const TopLevelWindow& emulated() const { return shown_; }
  bool mapped() const { return mapped_; }
  // What a window it owns adds to its emulated place. A framed one gets a
  // frame of its own from the window manager; an unframed one (a menu)
  // goes where the owner shows it, inside the owner's frame.
  int childOffsetX(bool framed) const { return offsetX_ + movedX_ + (framed ? 0 : shiftX_); }
  int childOffsetY(bool framed) const { return offsetY_ + movedY_ + (framed ? 0 : shiftY_); }
  // A screen point for a point of the window (display pixels).
  int ScreenX(int x) const { return shown_.left + x / context_.scale; }
  int ScreenY(int y) const { return shown_.top + y / context_.scale; }

 private:
  void SetCaption(const std::string& caption);
  void SetFrameHints();
  void SetSizeHints();
  void Resize();
  int width() const { return (shown_.right - shown_.left) * context_.scale; }
  int height() const { return (shown_.bottom - shown_.top) * context_.scale; }
  // Where the X server has the window's top-left corner, on the root.
  bool RootPosition(int* x, int* y) const;

  const DeskContext& context_;
  TopLevelWindow shown_;
  Window window_ = 0;
  GC gc_ = nullptr;
  XImage* image_ = nullptr;
  std::vector<uint32_t> pixels_;
  bool mapped_ = false;
  bool converted_ = false;  // pixels_ hold the window's own parts once
  int offsetX_ = 0, offsetY_ = 0;
  // Where the window manager put the window when it mapped, less where it
  // was asked to; how far the user moved it since.
  int shiftX_ = 0, shiftY_ = 0, movedX_ = 0, movedY_ = 0;
  DirtyRect exposed_;  // display pixels
};

}  // namespace w16::x11
