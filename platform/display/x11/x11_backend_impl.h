// The X11 backend's state, shared by its source files: opening the window
// (x11_window.cpp), turning X events into input (x11_input.cpp), the clock
// (x11_backend.cpp) and frames (x11_present.cpp).
#pragma once

#include <X11/Xlib.h>

#include "core/screen.h"
#include "display/frame/convert.h"
#include "display/frame/present_plan.h"
#include "display/x11/x11_backend.h"
#include "display/x11/x11_clipped_put.h"
#include "display/x11/x11_close_button.h"
#include "display/x11/x11_colormap.h"
#include "display/x11/x11_exposed_area.h"
#include "display/x11/x11_fps.h"
#include "display/x11/x11_frame_clock.h"
#include "display/x11/x11_image.h"
#include "display/x11/x11_input_queue.h"
#include "display/x11/x11_palette_lut.h"
#include "display/x11/x11_pointer_cursor.h"
#include "display/x11/x11_points.h"
#include "display/x11/x11_shown_screen.h"
#include "display/x11/x11_signals.h"
#include "display/x11/x11_stale_tiles.h"
#include "display/x11/x11_stay_on_top.h"
#include "display/x11/x11_window_fill.h"
#include "display/x11/x11_window_focus.h"
#include "display/x11/x11_window_moves.h"
#include "display/x11/x11_window_size.h"
#include "display/x11/x11_window_visual.h"

namespace w16::x11 {

class X11BackendImpl final : public X11Backend {
 public:
  X11BackendImpl() = default;
  ~X11BackendImpl() override;

  bool Open(const X11Options& options, std::string* error);
  // The exit status a failed Open asks for (0: the usual one for a bad display).
  int failStatus() const { return failStatus_; }

  uint32_t Now() override;
  void WaitUntil(uint32_t deadline) override;
  bool PollInput(InputEvent* event) override;
  void Present(Screen& screen) override;
  void SetCursorVisible(bool visible) override;
  void WarpPointer(int x, int y) override;
  uint32_t NextFrameTime(uint32_t now) override;

  int screenWidth() const override { return size_.screenWidth(); }
  int screenHeight() const override { return size_.screenHeight(); }
  int scale() const override { return size_.scale(); }
  unsigned long window() const override { return window_; }
  bool TakeResize(int* width, int* height) override;

 private:
  // x11_window.cpp
  bool OpenHosted(Window window, const X11Options& options, std::string* error);
  bool OpenOwnWindow(const X11Options& options, std::string* error);
  void SetWindowManagerHints(const X11Options& options);
  // Maps the window; full screen, it stays on top and (taking input)
  // holds the keyboard and pointer, or fails.
  bool MapOwnWindow(bool fullscreen, std::string* error);
  void WaitForMap();
  // x11_stay_on_top.cpp: full screen, the saver stays above every other
  // window and (taking input) holds the keyboard and pointer for as long as
  // it runs.
  void StayOnTop();
  bool TakeHold(std::string* error);
  // Makes sure of the hold now and then, takes back what was lost and ends
  // the run when that fails; raises the window when it was covered.
  void KeepOnTop();
  // The window was covered or unmapped, or the hold may have gone.
  void Covered() { top_.Covered(); }
  void Unmapped();
  void HoldMayBeLost() { top_.HoldMayBeLost(); }
  // Caps a wait (ms, -1: none) at the next time KeepOnTop has work.
  int CapWait(int timeout) const;

  // x11_input.cpp
  // Handles the queued events, first reading what the server sent when
  // readConnection (one system call).
  void Pump(bool readConnection = true);
  void Handle(XEvent& event);
  void HandleExpose(const XExposeEvent& e);
  void HandleGraphicsExpose(const XGraphicsExposeEvent& e);
  // The window manager's close button.
  void HandleClientMessage(const XClientMessageEvent& message);
  void HandleButton(const XButtonEvent& button, bool down);
  void HandleKey(XKeyEvent& key, bool down);
  void HandleFocus(const XFocusChangeEvent& focus);
  void HandleConfigure(const XConfigureEvent& configure);
  // Puts the colormap back when another client's is installed instead.
  void HandleColormap(const XColormapEvent& colormap);
  // Gathers exposed display pixels; with no more to come, sends them again.
  void Exposed(const DirtyRect& r, int more);
  void Push(const InputEvent& event) { input_.Push(event); }
  InputEvent PointerEvent(InputEvent::Kind kind, int x, int y) const;

  int64_t NowMicros() const { return clock_.NowMicros(); }

  // x11_present.cpp. A frame's steps, in the order the server needs them:
  // what changed besides the record, the plan (with what the server draws
  // itself: a fill of the whole screen, the moves), the image's parts sent,
  // what was shown noted.
  struct FrameStart {
    int visibleWidth = 0, visibleHeight = 0;  // the part of the screen the window shows
    bool reshaped = false;       // the screen's size or depth changed since the last frame
    bool all = false;            // the whole screen is converted and sent
    bool coloursStored = false;  // the colormap took new colours
    SlotSet changed{};           // the slots whose pixel changed
    bool paletteMoved = false;   // changed holds any
  };
  FrameStart StartFrame(Screen& screen);
  // Plans the frame into plan_; true when the window was drawn on already.
  bool PlanFrame(const Screen& screen, const FrameStart& frame);
  void SendFrame(const Screen& screen, const FrameStart& frame);
  void EndFrame(Screen& screen);
  void PutExposed();
  // Converts and sends the whole of the program's screen as last shown.
  void RepaintConverted();
  // Rebuilds the index table after a palette change; true when the whole
  // screen must be converted, else the slots whose pixel changed.
  bool UpdateLut(const Screen& screen, SlotSet* changed);
  // For the stale tiles in r (screen pixels): converts them from screen, or
  // without one, has the next frame send them; true when there were any.
  bool TakeStale(const DirtyRect& r, const Screen* screen);
  // The part of the screen last shown that the window's image has room for
  // (less than all of it while a hosted window is smaller than the screen).
  DirtyRect ImageHolds() const;
  // x11_points.cpp: the logged pixels, those of the plan's point tiles
  // drawn as points and the others converted into the image.
  void DrawPoints(const Surface& surface, const TileRecord& tiles, int visibleWidth,
                  int visibleHeight);

  Display* display_ = nullptr;
  Window window_ = 0;
  bool ownWindow_ = false;
  bool hosted_ = false;
  int failStatus_ = 0;
  TopKeeper top_;            // full screen: on top and holding the keyboard and pointer
  WindowVisual visual_;      // the window's visual and the pixel format it takes
  WindowColormap colormap_;  // its own colormap, and whether it shows slots through it
  GC gc_ = nullptr;
  PointerCursor cursor_;     // the pointer shown over the window, or hidden
  CloseButton closeButton_;  // the window manager's close button
  bool sharedMemory_ = true;
  bool detectableRepeat_ = false;
  bool takeInput_ = true;

  WindowSize size_;  // the window's size and scale
  X11Image image_;

  // What the image shows, to tell when the whole screen must be converted.
  PaletteLut lut_;
  bool convertAll_ = true;
  ShownScreen shown_;    // what the window last showed
  ExposedArea exposed_;  // display pixels waiting to be put again
  PresentPlan plan_;
  StaleTiles stale_;                  // tiles the window shows right but the image does not hold
  std::vector<uint64_t> recoloured_;  // tiles of listed pixels recoloured this frame
  PointBatch points_;                 // DrawPoints' pixels drawn as points
  WindowFill fill_;                   // fills the window, where it may differ from its last fill
  WindowMoves moves_;                 // the frame's moves repeated on the window
  ClippedPut clipped_;                // a palette step's scattered tiles sent in one put

  InputQueue input_;
  WindowFocus focus_;  // whether the program has the keyboard
  TermSignal term_;
  FpsReadout fps_;
  FrameClock clock_;
};

}  // namespace w16::x11
