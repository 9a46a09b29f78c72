// Shared pieces of the dialog and control tests: a session with a module of
// the test's own templates and an input script, the screen as RGB, and a
// dialog procedure that records the commands it hears.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picture/snapshot.h"
#include "startup/input_script.h"
#include "support/platform_fixture.h"

namespace w16::testing {

// Every test run ends by this time at the latest, so a dialog that is never
// closed fails the test instead of hanging it.
constexpr uint32_t kReaperMs = 60000;

inline std::vector<TimedInput> Script(const std::string& text) {
  std::vector<TimedInput> events;
  std::string error;
  EXPECT_TRUE(ParseInputScript(text, &events, &error)) << error;
  return events;
}

class DialogTest : public PlatformTest {
 protected:
  void SetUp() override {}
  HINSTANCE StartWith(const W16MODULEDEF& module, const std::string& script = "", int depth = 8) {
    SessionOptions options;
    options.module = &module;
    options.depth = depth;
    options.runLimit = kReaperMs;
    options.input = Script(script);
    return Start(std::move(options));
  }
};

// The commands a dialog heard, as "id:code", in order.
inline std::vector<std::string>& Heard() {
  static std::vector<std::string> heard;
  return heard;
}

inline std::string Cmd(int id, int code) { return std::to_string(id) + ":" + std::to_string(code); }

// Records every command; OK and Cancel end the dialog with their id.
inline BOOL RecordingDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message != WM_COMMAND) return FALSE;
  Heard().push_back(Cmd(wParam, HIWORD(static_cast<DWORD>(lParam))));
  if (wParam == IDOK || wParam == IDCANCEL) EndDialog(dialog, static_cast<int16_t>(wParam));
  return TRUE;
}

// Input added to the session's script while it runs, in time order.
inline void QueueInput(const InputEvent& e, uint32_t at) {
  Session& s = CurrentSession();
  auto it = s.input.begin() + static_cast<ptrdiff_t>(s.nextInput);
  while (it != s.input.end() && it->at <= at) ++it;
  s.input.insert(it, TimedInput{at, e});
}

inline InputEvent Mouse(InputEvent::Kind kind, POINT p) {
  InputEvent e;
  e.kind = kind;
  e.x = p.x;
  e.y = p.y;
  return e;
}

inline void QueueClick(POINT p, uint32_t at) {
  QueueInput(Mouse(InputEvent::Kind::MouseMove, p), at);
  QueueInput(Mouse(InputEvent::Kind::ButtonDown, p), at);
  QueueInput(Mouse(InputEvent::Kind::ButtonUp, p), at + 10);
}

inline POINT CentreOf(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  return POINT{static_cast<int16_t>((r.left + r.right) / 2),
               static_cast<int16_t>((r.top + r.bottom) / 2)};
}

inline RgbImage ScreenImage() { return CaptureScreen(TheScreen()); }

inline uint32_t RgbAt(const RgbImage& image, int x, int y) {
  const uint8_t* p = image.pixel(x, y);
  return RGB(p[0], p[1], p[2]);
}

}  // namespace w16::testing
