// The input the X11 backend has turned from X events and not yet handed to
// the platform, and the resizes it has seen: filled while events are
// handled (x11_input.cpp), emptied by PollInput and TakeResize.
#pragma once

#include <deque>

#include "core/input_event.h"

namespace w16::x11 {

class InputQueue {
 public:
  // Only the latest position of a run of moves matters: a move after a
  // move replaces it.
  void Push(const InputEvent& event) {
    if (event.kind == InputEvent::Kind::MouseMove && !events_.empty() &&
        events_.back().kind == InputEvent::Kind::MouseMove) {
      events_.back() = event;
      return;
    }
    events_.push_back(event);
  }
  bool empty() const { return events_.empty(); }
  bool Pop(InputEvent* event) {
    if (events_.empty()) return false;
    *event = events_.front();
    events_.pop_front();
    return true;
  }

  // The window took a new size: the platform is told once (TakeResize), and
  // a wait in progress ends once (TakeWake).
  void Resized() { resizePending_ = wakePending_ = true; }
  bool TakeResize() { return Take(&resizePending_); }
  bool TakeWake() { return Take(&wakePending_); }

 private:
  static bool Take(bool* flag) {
    bool was = *flag;
    *flag = false;
    return was;
  }

  std::deque<InputEvent> events_;
  bool resizePending_ = false;
  bool wakePending_ = false;
};

}  // namespace w16::x11
