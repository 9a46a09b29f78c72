// The seam between the platform and whatever shows its screen. A backend
// owns the clock, delivers input and presents frames; the platform never
// knows which backend runs it. This header is all a backend implements.
//
// Order of calls. startup makes the backend and hands it to the session
// before the program runs; from then on only the message loop calls it, on
// the program's one thread. Each time the loop has nothing to deliver it
// presents the screen when something changed (Present), asks NextFrameTime
// when the clock is real, and waits (WaitUntil) for the next timer, scripted
// event or input; PollInput is asked until it returns false before every
// wait and after it. Now is asked at any time.
//
// The change record. The screen keeps what changed since the last frame:
// the changed rectangle, the changed tiles and the block copies as moves
// (core/screen.h, core/screen_tiles.h). The screen owns it, drawing code
// fills it, and Present must clear it (Screen::ClearDirty) once it has shown
// the frame, whether it used the record or not: the next frame's block
// copies are recorded as moves only into an emptied record, so a backend
// that left it full would put the drawing code on a different path.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/input_event.h"

namespace w16 {

class Screen;

constexpr uint32_t kForever = UINT32_MAX;

// One of the program's visible top-level windows, for a backend that shows
// each in a window of its own (the configure dialogs on a desktop).
struct TopLevelWindow {
  uintptr_t id = 0;                              // the same while the window lives; never 0
  uintptr_t owner = 0;                           // the top-level window it belongs to, or 0
  int left = 0, top = 0, right = 0, bottom = 0;  // screen pixels, frame included
  std::string caption;                           // code page 1252
  bool framed = false;                           // has a caption bar: a dialog, not a menu
  bool enabled = true;                           // false while a modal window it owns is open
  bool operator==(const TopLevelWindow&) const = default;
};

// One control of the active window (a dialog's edit field, button, check
// box, label), for a backend that mirrors it outside the screen: the page's
// text field for an on-screen keyboard, its accessible copy of a dialog.
struct ControlState {
  enum class Kind : uint8_t { kOther, kEdit, kPushButton, kCheckBox, kGroupBox, kLabel };
  uintptr_t id = 0;  // the control's window, the same while it lives
  Kind kind = Kind::kOther;
  std::string text;                              // code page 1252; a password field's own text
  int left = 0, top = 0, right = 0, bottom = 0;  // screen pixels
  bool enabled = true;
  bool focused = false;
  bool password = false;                     // an edit field that shows '*'
  int checked = 0;                           // a check box's state: 0, 1 or 2
  int selectionStart = 0, selectionEnd = 0;  // an edit field's, in characters
  bool operator==(const ControlState&) const = default;
};

class DisplayBackend {
 public:
  virtual ~DisplayBackend() = default;

  // Milliseconds since the program started; never goes back.
  virtual uint32_t Now() = 0;
  // Returns at deadline (ms of Now; kForever: no deadline) or earlier when
  // input may be waiting. A virtual clock jumps straight to the deadline.
  virtual void WaitUntil(uint32_t deadline) = 0;
  // The next input event, in the order it happened; false when none waits.
  virtual bool PollInput(InputEvent* event) = 0;
  // Shows the screen as it is now, then clears its change record.
  virtual void Present(Screen& screen) = 0;
  // The program presents no more: its run stopped, or its WinMain returned.
  // A backend that shows presented frames late (when its page gets a turn)
  // shows the last one now, before the program's windows go away. Default:
  // nothing, as for backends that show each frame in Present.
  virtual void LastFramePresented() {}

  // True for a clock that moves only in WaitUntil (headless runs, which
  // then never wait for the next frame time). Default: a real clock.
  virtual bool virtualClock() const { return false; }
  // Optional niceties; by default they do nothing.
  virtual void SetCursorVisible(bool /*visible*/) {}
  virtual void WarpPointer(int /*x*/, int /*y*/) {}
  // The earliest time at which another frame can be shown (frame pacing).
  // Default: at once.
  virtual uint32_t NextFrameTime(uint32_t now) { return now; }
  // True once after the display's area for the screen changed size (a
  // host's window resized), with the new screen size; the screen then
  // follows. Present keeps working before it does (it shows what fits).
  // Default: the size never changes.
  virtual bool TakeResize(int* /*width*/, int* /*height*/) { return false; }
  // The program's visible top-level windows, bottom first, and the active
  // one (0: none). Called before a frame is shown, whenever any of it has
  // changed since the last call: a window shown, hidden, destroyed, moved,
  // sized, renamed, enabled or activated. Default: ignored, as by backends
  // that show the whole screen.
  virtual void TopLevelWindowsChanged(const std::vector<TopLevelWindow>& /*windows*/,
                                      uintptr_t /*active*/) {}
  // The user moves one of those windows, with the mouse (a drag of its
  // caption, the button held now) or the keyboard (the system menu's Move):
  // a backend that shows them on their own hands the move to the window
  // manager, which does it. Default: nothing, as the window stays where the
  // program put it.
  virtual void MoveTopLevelWindow(uintptr_t /*id*/, bool /*byKeyboard*/) {}
  // The controls of the active top-level window, in their order (the Tab
  // order), and which has the keyboard; called before a frame is shown
  // whenever any of it changed (a control's text, state or focus). Default:
  // ignored, as by backends that only show the screen.
  virtual void ActiveControlsChanged(const std::vector<ControlState>& /*controls*/) {}
};

}  // namespace w16
