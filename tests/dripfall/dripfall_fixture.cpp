/*
 * Gives each test a session of its own over a temporary profile directory. StartSession comes
 * first: it replaces any earlier session and puts the host and saver globals back to a known
 * start, so one test can call it repeatedly. The settings helpers then go through the profile
 * file, while the pixel helpers work directly on the session's screen surface.
 */
#include "dripfall_fixture.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "core/screen.h"
#include "core/session.h"
#include "host/host.h"
#include "savers/dripfall/dripfall.h"
#include "startup/input_script.h"
#include "startup/session_start.h"

namespace dripfall_test {

namespace {

LRESULT PlainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// mkdtemp fills in the XXXXXX within dir itself; an empty result means failure, which StartSession
// asserts on.
std::string MakeProfileDir() {
  std::string dir = (std::filesystem::temp_directory_path() / "dripfall-test-XXXXXX").string();
  return mkdtemp(dir.data()) ? dir : std::string();
}

}  // namespace

// At depth 8 the values wrap at 256, stepping by 7 across and 31 down: (2, 3) gives 14 + 93 + 3 =
// 110. Otherwise (2, 3) gives 0x010203, and the fixed bit keeps even (0, 0) from being black.
uint32_t UniquePixel(int x, int y, int depth) {
  if (depth == 8) return static_cast<uint32_t>((x * 7 + y * 31 + 3) & 0xFF);
  return 0x010000u | static_cast<uint32_t>(x) << 8 | static_cast<uint32_t>(y);
}

void DripfallTest::StartSession(ScreenSize size, int32_t epoch, std::optional<uint32_t> runLimitMs,
                                const std::string& inputScript) {
  w16::EndSession();
  if (!profileDir_.empty()) std::filesystem::remove_all(profileDir_);
  size_ = size;
  profileDir_ = MakeProfileDir();
  ASSERT_FALSE(profileDir_.empty());
  w16::SessionOptions options;
  options.width = size.width;
  options.height = size.height;
  options.depth = size.depth;
  options.profileDir = profileDir_;
  options.epoch = epoch;
  options.runLimit = runLimitMs;
  options.module = &w16ProgramModule;
  std::string error;
  // A failed ASSERT returns from StartSession only; the calling test runs on.
  ASSERT_TRUE(w16::ParseInputScript(inputScript, &options.input, &error)) << error;
  instance_ = w16::BeginSession(std::move(options));
  ASSERT_NE(instance_, 0);

  // The host's state as at program start, then what WinMain does before
  // any saver code runs.
  SaverWindow = 0;
  // These globals outlive a session, so values left by an earlier test would carry over.
  HelpMessage = 0;
  CursorCaptured = 0;
  PasswordPromptOpen = 0;
  SaverInstance = instance_;
  // The section name has to be loaded before WriteSetting or SaverSectionLines can find the
  // section.
  LoadString(instance_, IDS_SAVER_SECTION, SaverSectionName, sizeof SaverSectionName);
  LoadSaverStrings();

  DripfallState = {};
  ReadDripfallSettings();
  // A fixed seed makes the random sequence repeat from session to session.
  w16crt::srand(1);
}

void DripfallTest::TearDown() {
  w16::EndSession();
  if (!profileDir_.empty()) std::filesystem::remove_all(profileDir_);
}

void DripfallTest::WriteSetting(const char* key, const char* value) {
  WritePrivateProfileString(SaverSectionName, key, value, ProfileFileName);
}

// Returns the raw key=value lines in file order; a file that cannot be opened gives an empty list.
std::vector<std::string> DripfallTest::SaverSectionLines() const {
  std::ifstream file(std::filesystem::path(profileDir_) / ProfileFileName);
  std::vector<std::string> lines;
  bool inSection = false;
  for (std::string line; std::getline(file, line);) {
    // getline splits at the line feed only, so a carriage return would stay on the line and spoil
    // the comparisons.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.front() == '[') {
      inSection = line == "[" + std::string(SaverSectionName) + "]";
    } else if (inSection && !line.empty()) {
      lines.push_back(line);
    }
  }
  return lines;
}

HWND DripfallTest::CreatePlainWindow() {
  WNDCLASS wc{};
  wc.lpfnWndProc = PlainWindowProc;
  wc.hInstance = instance_;
  wc.lpszClassName = "DripfallTestWindow";
  RegisterClass(&wc);
  HWND hwnd = CreateWindowEx(WS_EX_TOPMOST, "DripfallTestWindow", "", WS_POPUP | WS_VISIBLE, 0, 0,
                             static_cast<int16_t>(size_.width), static_cast<int16_t>(size_.height),
                             0, 0, instance_, nullptr);
  EXPECT_NE(hwnd, 0);
  return hwnd;
}

HWND DripfallTest::CreateDripfallWindow() {
  char noSwitch[] = "";
  EXPECT_TRUE(CreateSaverWindow(instance_, 0, SW_SHOW, noSwitch));
  return SaverWindow;
}

// SendMessage returns once the message is handled, so the ticks run one after another without
// waiting for the timer.
void DripfallTest::Tick(HWND hwnd, int count) {
  for (int i = 0; i < count; ++i) SendMessage(hwnd, WM_TIMER, SAVER_TIMER_ID, 0);
}

void DripfallTest::FillScreen(const std::function<uint32_t(int, int)>& pixel) {
  w16::Surface& s = w16::TheScreen().surface();
  for (int y = 0; y < s.height(); ++y) {
    for (int x = 0; x < s.width(); ++x) s.Set(x, y, pixel(x, y));
  }
  w16::TheScreen().MarkAllDirty();
}

void DripfallTest::FillUnique() {
  FillScreen([this](int x, int y) { return UniquePixel(x, y, size_.depth); });
}

uint32_t DripfallTest::Pixel(int x, int y) const { return w16::TheScreen().surface().Get(x, y); }

// Row by row: at width 640, pixel (2, 1) is element 642.
std::vector<uint32_t> DripfallTest::Pixels() const {
  const w16::Surface& s = w16::TheScreen().surface();
  std::vector<uint32_t> pixels;
  pixels.reserve(static_cast<size_t>(s.width()) * s.height());
  for (int y = 0; y < s.height(); ++y) {
    for (int x = 0; x < s.width(); ++x) pixels.push_back(s.Get(x, y));
  }
  return pixels;
}

// The mask drops the bits that ~ sets above the pixel's depth: at depth 8, 0x0F becomes 0xF0.
uint32_t DripfallTest::Inverted(uint32_t pixel) const {
  return ~pixel & (size_.depth == 8 ? 0xFFu : 0xFFFFFFu);
}

}  // namespace dripfall_test
