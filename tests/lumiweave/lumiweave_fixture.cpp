/*
 * Runs a test inside a platform session of its own. Start makes a fresh profile folder, opens the
 * session and puts the saver's globals back to their values at program start, so it has to come
 * before settings, windows or pixel reads. The window makers keep their handle in window_, and
 * PumpTicks counts timer messages for that window alone, so one of them must run before it. The
 * pixel readers go through the current screen; Frame and LitPixels build on Shown, which gives
 * colours and not raw framebuffer values.
 */
#include "lumiweave_fixture.h"

#include <cstdlib>
#include <string>

#include "core/screen.h"

namespace lumiweave_test {

namespace {

LRESULT PlainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

LumiweaveTest::~LumiweaveTest() {
  // Ended before the folder goes, since the session was given its path. A test may have ended its
  // session already.
  w16::EndSession();
  if (!profileDir_.empty()) {
    std::error_code ignored;
    // With an error code, a failed removal is reported there and not thrown; an exception leaving
    // a destructor would end the whole test program.
    std::filesystem::remove_all(profileDir_, ignored);
  }
}

void LumiweaveTest::Start(int width, int height, int depth, std::optional<uint32_t> runLimit) {
  if (!profileDir_.empty()) std::filesystem::remove_all(profileDir_);
  std::string pattern = (std::filesystem::temp_directory_path() / "lumiweave-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so pattern holds the real path afterwards.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  profileDir_ = pattern;

  w16::SessionOptions options;
  options.width = width;
  options.height = height;
  options.depth = depth;
  options.profileDir = profileDir_.string();
  options.module = &w16ProgramModule;
  options.runLimit = runLimit;
  instance_ = w16::BeginSession(std::move(options));
  ASSERT_NE(instance_, 0);

  // What program start and WinMain leave behind.
  LumiweaveState = LUMIWEAVESTATE{};
  // 1 is the seed C gives a program that never calls srand.
  w16crt::srand(1);
  SaverInstance = instance_;
  HelpMessage = 0;
  LoadString(instance_, IDS_SAVER_SECTION, SaverSectionName, sizeof SaverSectionName);
  LoadSaverStrings();
}

void LumiweaveTest::WriteSetting(const char* key, const char* value) {
  WritePrivateProfileString("ScreenSaver.Lumiweave", key, value, "control.ini");
}

HWND LumiweaveTest::CreatePlainWindow() {
  WNDCLASS wc{};
  wc.lpfnWndProc = PlainWindowProc;
  wc.hInstance = instance_;
  wc.lpszClassName = "LumiweaveTestWindow";
  RegisterClass(&wc);
  window_ = CreateWindowEx(WS_EX_TOPMOST, "LumiweaveTestWindow", "", WS_POPUP | WS_VISIBLE, 0, 0,
                           GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), 0, 0,
                           instance_, nullptr);
  EXPECT_NE(window_, 0);
  return window_;
}

HWND LumiweaveTest::CreateSaver() {
  EXPECT_TRUE(CreateSaverWindow(instance_, 0, SW_SHOWNORMAL, const_cast<LPSTR>("/s")));
  window_ = SaverWindow;
  EXPECT_NE(window_, 0);
  return window_;
}

void LumiweaveTest::PumpTicks(int ticks) {
  MSG msg;
  int seen = 0;
  // A bound on the messages, so that a saver that stops ticking fails here.
  for (long budget = 1000L + ticks * 100L; seen < ticks && budget > 0; --budget) {
    // GetMessage returns 0 on WM_QUIT; the count then falls short and the check below fails.
    if (!GetMessage(&msg, 0, 0, 0)) break;
    if (msg.message == WM_TIMER && msg.hwnd == window_) ++seen;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  ASSERT_EQ(seen, ticks) << "the saver stopped ticking";
  // The clock stands still here, so no further timer falls due.
  for (int budget = 1000; budget > 0 && PeekMessage(&msg, 0, 0, 0, PM_REMOVE); --budget) {
    if (msg.message == WM_TIMER) {
      ADD_FAILURE() << "a tick came without the clock moving";
      break;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

uint32_t LumiweaveTest::Raw(int x, int y) const { return w16::TheScreen().surface().Get(x, y); }

uint32_t LumiweaveTest::Shown(int x, int y) const { return w16::TheScreen().ColourOf(Raw(x, y)); }

std::vector<uint32_t> LumiweaveTest::Frame() const {
  const w16::Screen& screen = w16::TheScreen();
  std::vector<uint32_t> frame;
  frame.reserve(static_cast<size_t>(screen.width()) * screen.height());
  for (int y = 0; y < screen.height(); ++y) {
    for (int x = 0; x < screen.width(); ++x) frame.push_back(Shown(x, y));
  }
  return frame;
}

int LumiweaveTest::LitPixels() const {
  int lit = 0;
  for (uint32_t colour : Frame()) lit += colour != 0;
  return lit;
}

}  // namespace lumiweave_test
