// The message queue and the loop's sources, in w16's order: posted
// messages, then input, then paints, then timers, so that a program's own
// messages and the person's input are never starved by drawing. When nothing is
// ready the loop waits for the next timer or input; on a virtual clock the
// wait is a jump.
#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <string>

#include "core/screen.h"
#include "core/session.h"
#include "user/input.h"
#include "user/messages.h"
#include "user/window.h"
#include "w16/exit_status.h"

namespace w16::user {

namespace {

struct Timer {
  HWND hwnd;
  UINT id;
  uint32_t period;
  uint32_t due;
  TIMERPROC proc;
  uint64_t order;
};

struct LoopState {
  std::deque<MSG> posted;
  bool quitPosted = false;
  int16_t quitCode = 0;
  std::vector<Timer> timers;
  uint64_t timerOrder = 0;
  std::map<std::string, UINT> registered;  // upper-cased name -> message
  UINT nextRegistered = 0xC000;
  DWORD lastMessageTime = 0;
  bool stopped = false;
  int exitCode = 0;
  int endSignal = 0;
  uint64_t presentedChange = ~uint64_t{0};
  uint32_t lastPresent = 0;
};

LoopState& State() {
  static LoopState state;
  return state;
}

std::string UpperName(LPCSTR name) {
  std::string s = name;
  AnsiUpper(s.data());
  return s;
}

MSG Make(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG m{hwnd, message, wParam, lParam, Now(), CursorPosition()};
  return m;
}

bool Matches(const MSG& m, HWND hwnd, UINT lo, UINT hi) {
  if (hwnd && m.hwnd != hwnd && TopLevelOf(m.hwnd) != hwnd) return false;
  if (lo == 0 && hi == 0) return true;
  return m.message >= lo && m.message <= hi;
}

// The next scripted or displayed input event that is due now.
bool NextInput(InputEvent* event) {
  Session& s = CurrentSession();
  if (s.nextInput < s.input.size() && s.input[s.nextInput].at <= Now()) {
    *event = s.input[s.nextInput++].event;
    return true;
  }
  return Backend().PollInput(event);
}

bool TakeTimer(MSG* msg, HWND hwnd, bool remove) {
  LoopState& st = State();
  uint32_t now = Now();
  Timer* best = nullptr;
  for (Timer& t : st.timers) {
    if (t.due > now || (hwnd && t.hwnd != hwnd)) continue;
    if (!best || t.due < best->due || (t.due == best->due && t.order < best->order)) best = &t;
  }
  if (!best) return false;
  *msg = Make(best->hwnd, WM_TIMER, static_cast<WPARAM>(best->id),
              static_cast<LPARAM>(reinterpret_cast<uintptr_t>(best->proc) != 0));
  if (remove) {
    // A late timer yields one message: the next fall is the first one after now.
    uint32_t late = now - best->due;
    best->due += (late / best->period + 1) * best->period;
    // On a display a timer shorter than a frame falls due once a frame at
    // most, so the loop sleeps between frames instead of spinning.
    DisplayBackend& backend = Backend();
    if (!backend.virtualClock()) best->due = std::max(best->due, backend.NextFrameTime(now));
  }
  return true;
}

bool TakePaint(MSG* msg, HWND hwnd) {
  HWND h = NextWindowToPaint();
  if (!h || (hwnd && TopLevelOf(h) != hwnd)) return false;
  *msg = Make(h, WM_PAINT, 0, 0);
  return true;
}

uint32_t NextDeadline() {
  LoopState& st = State();
  Session& s = CurrentSession();
  uint32_t deadline = kForever;
  for (const Timer& t : st.timers) deadline = std::min(deadline, t.due);
  if (s.nextInput < s.input.size()) deadline = std::min(deadline, s.input[s.nextInput].at);
  return deadline;
}

// A message already queued: the quit of a stopped run, a posted message
// that matches, or a posted quit.
bool TakeQueued(MSG* msg, HWND hwnd, UINT lo, UINT hi, bool remove) {
  LoopState& st = State();
  if (st.stopped) {
    *msg = Make(0, WM_QUIT, static_cast<WPARAM>(st.quitCode), 0);
    return true;
  }
  for (auto it = st.posted.begin(); it != st.posted.end(); ++it) {
    if (!Matches(*it, hwnd, lo, hi)) continue;
    *msg = *it;
    if (remove) st.posted.erase(it);
    return true;
  }
  if (st.quitPosted) {
    *msg = Make(0, WM_QUIT, static_cast<WPARAM>(st.quitCode), 0);
    if (remove) st.quitPosted = false;
    return true;
  }
  return false;
}

// Reads due input until one event becomes a message, which is posted, or
// the run stops; whether there was any input.
bool PostNextInput() {
  LoopState& st = State();
  InputEvent event;
  bool sawInput = false;
  while (NextInput(&event)) {
    sawInput = true;
    MSG m;
    if (TranslateInput(event, &m)) {
      st.posted.push_back(m);
      break;
    }
    if (st.stopped) break;
  }
  return sawInput;
}

// The run limit ends the run once nothing falls due before it; otherwise
// the wait ends at it at the latest. True when the run stopped.
bool StopAtRunLimit(const Session& s, const DisplayBackend& backend, uint32_t* deadline) {
  if (!s.runLimit || (*deadline != kForever && *deadline <= *s.runLimit)) return false;
  if (backend.virtualClock() || Now() >= *s.runLimit) {
    StopRun(W16_EXIT_RUN_LIMIT);
    return true;
  }
  *deadline = *s.runLimit;
  return false;
}

// Waits until something may be ready: the next timer, scripted event or
// frame, or input; ends the run instead when nothing can come.
void WaitForNext() {
  Session& s = CurrentSession();
  if (s.onWait) {
    s.onWait();
    if (NextWindowToPaint()) return;
  }
  PresentIfChanged();
  DisplayBackend& backend = Backend();
  uint32_t deadline = NextDeadline();
  if (StopAtRunLimit(s, backend, &deadline)) return;
  if (s.stopAfterInput && s.nextInput >= s.input.size()) {
    std::fprintf(stderr,
                 "w16: the input script has been played and nothing else can end the run "
                 "headless (no W16_RUN); ending the run\n");
    StopRun(W16_EXIT_RUN_LIMIT);
    return;
  }
  if (deadline == kForever && backend.virtualClock()) {
    // Nothing can ever happen again: no timer, no script, no display.
    std::fprintf(stderr, "w16: the program waits for input that can never come; ending the run\n");
    StopRun(W16_EXIT_RUN_LIMIT);
    return;
  }
  if (!backend.virtualClock()) deadline = std::max(deadline, backend.NextFrameTime(Now()));
  backend.WaitUntil(deadline);
}

// Fetches the next message, waiting if `wait`; false when nothing came (no
// wait) or the run has stopped.
bool Fetch(MSG* msg, HWND hwnd, UINT lo, UINT hi, bool remove, bool wait) {
  for (;;) {
    if (TakeQueued(msg, hwnd, lo, hi, remove)) return true;
    if (PostNextInput()) continue;
    if (TakePaint(msg, hwnd)) return true;
    // A program kept busy by its timers still shows a frame when one is due.
    if (!Backend().virtualClock() && Backend().NextFrameTime(Now()) <= Now()) PresentIfChanged();
    if (TakeTimer(msg, hwnd, remove)) return true;
    if (!wait) return false;
    WaitForNext();
  }
}

}  // namespace

void StopRun(int exitCode) {
  LoopState& st = State();
  if (st.stopped) return;
  PresentLastFrame();
  st.stopped = true;
  st.exitCode = exitCode;
  Session& s = CurrentSession();
  s.runLimitReached = exitCode == W16_EXIT_RUN_LIMIT;
  if (s.onStop) s.onStop();
}

void StopRunBySignal(int signal) {
  if (State().stopped) return;
  State().endSignal = signal;
  StopRun(0);
}

int RunEndSignal() { return State().endSignal; }

bool RunStopped() { return State().stopped; }
int RunExitCode() { return State().exitCode; }

void PresentIfChanged() {
  LoopState& st = State();
  Screen& screen = TheScreen();
  ReportTopLevels();
  ReportActiveControls();
  if (screen.changeCount() == st.presentedChange) return;
  st.presentedChange = screen.changeCount();
  Session& s = CurrentSession();
  if (s.onFrame) s.onFrame(screen, Now());
  Backend().Present(screen);
  st.lastPresent = Now();
}

void PresentLastFrame() {
  PresentIfChanged();
  Backend().LastFramePresented();
}

void RemoveTimersOf(HWND hwnd) {
  auto& t = State().timers;
  t.erase(std::remove_if(t.begin(), t.end(), [&](const Timer& x) { return x.hwnd == hwnd; }),
          t.end());
}

void RemovePostedFor(HWND hwnd) {
  auto& q = State().posted;
  q.erase(std::remove_if(q.begin(), q.end(), [&](const MSG& m) { return m.hwnd == hwnd; }),
          q.end());
}

void ResetMessages() { State() = LoopState{}; }

}  // namespace w16::user

using namespace w16;
using namespace w16::user;

BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  MSG m;
  Fetch(&m, hwnd, filterMin, filterMax, true, true);
  State().lastMessageTime = m.time;
  if (msg) *msg = m;
  return m.message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT flags) {
  MSG m;
  if (!Fetch(&m, hwnd, filterMin, filterMax, (flags & PM_REMOVE) != 0, false)) return FALSE;
  if (msg) *msg = m;
  return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg) return FALSE;
  // The key's character travels in the scan-code byte of lParam.
  BYTE ch = static_cast<BYTE>((static_cast<DWORD>(msg->lParam) >> 16) & 0xFF);
  if (ch == 0) return FALSE;
  if (msg->message == WM_KEYDOWN)
    State().posted.push_front(MSG{msg->hwnd, WM_CHAR, ch, msg->lParam, msg->time, msg->pt});
  else if (msg->message == WM_SYSKEYDOWN)
    State().posted.push_front(MSG{msg->hwnd, WM_SYSCHAR, ch, msg->lParam, msg->time, msg->pt});
  else
    return FALSE;
  return TRUE;
}

LONG DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    for (const auto& t : State().timers)
      if (t.hwnd == msg->hwnd && t.id == msg->wParam && t.proc) {
        t.proc(msg->hwnd, WM_TIMER, msg->wParam, Now());
        return 0;
      }
  }
  if (!msg->hwnd) return 0;
  return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = FindWindow(hwnd);
  if (!w || !w->proc) return 0;
  return w->proc(hwnd, message, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd && !FindWindow(hwnd)) return FALSE;
  State().posted.push_back(Make(hwnd, message, wParam, lParam));
  return TRUE;
}

void PostQuitMessage(int16_t exitCode) {
  State().quitPosted = true;
  State().quitCode = exitCode;
}

UINT RegisterWindowMessage(LPCSTR name) {
  if (!name || !*name) return 0;
  LoopState& st = State();
  std::string key = UpperName(name);
  auto it = st.registered.find(key);
  if (it != st.registered.end()) return it->second;
  if (st.nextRegistered == 0) return 0;  // all 16384 numbers are taken
  UINT id = st.nextRegistered++;
  st.registered.emplace(key, id);
  return id;
}

DWORD GetMessageTime() { return State().lastMessageTime; }
DWORD GetTickCount() { return Now(); }

UINT SetTimer(HWND hwnd, UINT id, UINT periodMs, TIMERPROC proc) {
  if (hwnd && !FindWindow(hwnd)) return 0;
  LoopState& st = State();
  // A run can set every timer's period (a hack's -delay: the savers' only
  // timer is their tick). A period of 0 would fall due at the same instant
  // for ever; the smallest period is one millisecond, and a display paces it
  // further to its frames.
  uint32_t period = std::max<uint32_t>(CurrentSession().timerPeriod.value_or(periodMs), 1);
  for (Timer& t : st.timers) {
    if (t.hwnd == hwnd && t.id == id) {
      t.period = period;
      t.due = Now() + period;
      t.proc = proc;
      return id ? id : 1;
    }
  }
  st.timers.push_back(Timer{hwnd, id, period, Now() + period, proc, st.timerOrder++});
  return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT id) {
  auto& t = State().timers;
  auto it = std::find_if(t.begin(), t.end(),
                         [&](const Timer& x) { return x.hwnd == hwnd && x.id == id; });
  if (it == t.end()) return FALSE;
  t.erase(it);
  return TRUE;
}
