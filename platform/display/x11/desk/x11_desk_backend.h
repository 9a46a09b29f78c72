// The X11 backend for the configure dialogs on a desktop: no window of the
// emulated screen at all, but one X window for each of the program's
// visible top-level windows (the dialogs, message boxes, the help viewer),
// each showing that window's part of the screen. The window manager frames,
// places, moves, focuses and closes them; nothing is grabbed.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <deque>
#include <map>
#include <memory>

#include "display/frame/convert.h"
#include "display/frame/own_parts.h"
#include "display/x11/desk/x11_desk_window.h"
#include "display/x11/x11_backend.h"
#include "display/x11/x11_signals.h"

namespace w16::x11 {

class X11DeskBackend final : public X11Backend {
 public:
  X11DeskBackend() = default;
  ~X11DeskBackend() override;

  bool Open(const X11Options& options, std::string* error);

  uint32_t Now() override;
  void WaitUntil(uint32_t deadline) override;
  bool PollInput(InputEvent* event) override;
  void Present(Screen& screen) override;
  uint32_t NextFrameTime(uint32_t now) override;
  void TopLevelWindowsChanged(const std::vector<TopLevelWindow>& windows,
                              uintptr_t active) override;
  void MoveTopLevelWindow(uintptr_t id, bool byKeyboard) override;

  int screenWidth() const override { return screenWidth_; }
  int screenHeight() const override { return screenHeight_; }
  int scale() const override { return context_.scale; }
  unsigned long window() const override;
  bool TakeResize(int*, int*) override { return false; }

 private:
  // x11_desk_input.cpp
  void Pump(bool readConnection = true);
  void Handle(XEvent& event);
  void Pointer(InputEvent::Kind kind, const DeskWindow& w, int x, int y, uint8_t button = 0);
  void FocusChanged(const XFocusChangeEvent& focus);
  // After the queue was handled: the program learns where the focus went.
  void ReportFocus();
  void Push(const InputEvent& event);

  DeskWindow* FindX(Window window);
  DeskWindow* Find(uintptr_t id);
  // Asks the window manager to give the window the focus (and raise it).
  void AskFocus(DeskWindow& w);

  DeskContext context_;
  int screenWidth_ = 0, screenHeight_ = 0;
  bool detectableRepeat_ = false;
  std::map<uintptr_t, std::unique_ptr<DeskWindow>> windows_;
  WindowStack stack_;             // as the program stacks them
  std::vector<DirtyRect> parts_;  // working memory
  // The desktop's active window when the program started (another
  // program's), which the program's ownerless windows are transient for
  // (/c); 0: none.
  Window startedFrom_ = 0;
  uintptr_t active_ = 0;
  uintptr_t focusWanted_ = 0;  // to be focused once it is mapped
  Window xFocus_ = 0;          // which of ours has the X focus
  Window focusReported_ = 0;
  bool appActive_ = true;  // as the program believes

  IndexLut lut_{};
  uint64_t lutVersion_ = 0;
  bool lutValid_ = false;

  std::deque<InputEvent> input_;
  TermSignal term_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point lastRead_;
  int64_t nextFrameMicros_ = 0;
};

}  // namespace w16::x11
