/*
 * Starts sessions for tests and logs the messages their windows receive. Start empties the log,
 * begins the session and registers the "Recorder" class, so windows made by RecorderWindow
 * afterwards run RecorderProc, which logs each message and passes it on. A test then pumps
 * messages and reads the log through MessagesFor.
 */
#include "support/platform_fixture.h"

#include <algorithm>

namespace w16::testing {

// One list for the whole process, which outlives a session; that is why Start clears it.
std::vector<Recorded>& RecordedMessages() {
  static std::vector<Recorded> messages;
  return messages;
}

LRESULT RecorderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Logged before the default handling, so messages that DefWindowProc sends in turn come after
  // the one that caused them.
  RecordedMessages().push_back(Recorded{hwnd, message, wParam, lParam, Now()});
  return DefWindowProc(hwnd, message, wParam, lParam);
}

const W16MODULEDEF kEmptyModule = {"TESTMOD", "Test module", 4000, 5000, {}, {}, {}};

HINSTANCE PlatformTest::Start(SessionOptions options) {
  if (!options.module) options.module = &kEmptyModule;
  RecordedMessages().clear();
  instance_ = BeginSession(std::move(options));
  WNDCLASS wc{};
  wc.lpfnWndProc = RecorderProc;
  wc.hInstance = instance_;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = "Recorder";
  RegisterClass(&wc);
  return instance_;
}

HWND PlatformTest::RecorderWindow(DWORD style, DWORD exStyle) {
  return CreateWindowEx(
      exStyle, "Recorder", "", style, 0, 0, static_cast<int16_t>(GetSystemMetrics(SM_CXSCREEN)),
      static_cast<int16_t>(GetSystemMetrics(SM_CYSCREEN)), 0, 0, instance_, nullptr);
}

void PlatformTest::PumpUntilStopped() {
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

// Keeps arrival order and repeats. An empty `only` gives an empty list, not all messages.
std::vector<UINT> PlatformTest::MessagesFor(HWND hwnd, std::initializer_list<UINT> only) const {
  std::vector<UINT> out;
  for (const Recorded& r : RecordedMessages())
    if (r.hwnd == hwnd && std::find(only.begin(), only.end(), r.message) != only.end())
      out.push_back(r.message);
  return out;
}

}  // namespace w16::testing
