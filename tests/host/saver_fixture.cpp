/*
 * Starts the saver afresh for each test and lets the test look inside it while it runs. StartSaver
 * clears the program's globals and the waiting probes, parses the input script and opens a session
 * on the test's own profile folder; RunWinMain or PrepareHost then goes on from there. Probes wait
 * in a table shared by At and ProbeTimer, keyed by timer id, and run from whichever message loop
 * delivers the timer. At therefore has to follow the StartSaver it belongs to. The free functions
 * read windows and prepare passwords for the checks.
 */
#include "host/saver_fixture.h"

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <map>

#include "host/host.h"
#include "password/help_recorder.h"
#include "password/password.h"
#include "startup/input_script.h"
#include "support/test_saver/test_saver.h"
#include "user/window.h"

namespace w16::testing {

namespace {

std::map<UINT, std::function<void()>>& Probes() {
  static std::map<UINT, std::function<void()>> probes;
  return probes;
}

void ProbeTimer(HWND, UINT, UINT id, DWORD) {
  // Timers repeat, so this one is stopped first; a probe runs once.
  KillTimer(0, id);
  auto it = Probes().find(id);
  if (it == Probes().end()) return;
  // The probe is moved out and erased before it runs, because it may add probes or run a message
  // loop that fires others, and the table must not depend on it by then.
  auto probe = std::move(it->second);
  Probes().erase(it);
  probe();
}

// Takes the array by reference, so N is its real size; a pointer does not compile here.
template <size_t N>
void Clear(char (&text)[N]) {
  std::memset(text, 0, N);
}

// Many runs share one process, so what a fresh program would find zeroed is zeroed by hand. A
// global added to the program needs a line here, or one run's value leaks into the next.
void ResetProgramState() {
  SaverInstance = 0;
  SaverWindow = 0;
  HelpMessage = 0;
  HelpHookInstance = nullptr;
  NextHelpHook = nullptr;
  CursorCaptured = 0;
  FirstCursorPos = POINT{0, 0};
  PasswordPromptOpen = 0;
  Clear(PWProtectedKeyName);
  Clear(ProfileFileName);
  Clear(SharedSectionName);
  Clear(PasswordKeyName);
  Clear(PasswordMismatchText);
  Clear(ChangePasswordCaption);
  Clear(OldPasswordWrongText);
  Clear(SaverSectionName);
  Clear(HelpNoMemoryText);
  Clear(HelpFileName);
  HelpStarted = FALSE;
  NoticeShowing = FALSE;
  NoticeDismissed = FALSE;
  test_saver::Reset();
  ResetHelpRecorder();
}

}  // namespace

void SaverTest::SetUp() {
  std::string pattern = (std::filesystem::temp_directory_path() / "host-test-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so the folder's name is known only after the call.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  profileDir_ = pattern;
  StartSaver();
}

void SaverTest::TearDown() {
  PlatformTest::TearDown();
  Probes().clear();
  std::error_code ignored;
  std::filesystem::remove_all(profileDir_, ignored);
}

// The profile folder is kept, so settings written earlier in the same test are still there after a
// restart.
void SaverTest::StartSaver(const std::string& script, uint32_t runLimit, int width, int height) {
  ResetProgramState();
  Probes().clear();
  SessionOptions options;
  options.width = width;
  options.height = height;
  options.profileDir = profileDir_;
  options.runLimit = runLimit;
  options.module = &w16ProgramModule;
  std::string error;
  ASSERT_TRUE(ParseInputScript(script, &options.input, &error)) << error;
  Start(std::move(options));
}

int16_t SaverTest::RunWinMain(const char* commandLine, HINSTANCE previous) {
  // WinMain needs writable text, since setting options are cut out of the command line in place.
  std::string line = commandLine;
  return WinMain(instance_, previous, line.data(), SW_SHOWNORMAL);
}

void SaverTest::PrepareHost() {
  SaverInstance = instance_;
  LoadString(SaverInstance, IDS_SAVER_SECTION, SaverSectionName, sizeof SaverSectionName);
  LoadSaverStrings();
}

void SaverTest::At(uint32_t at, std::function<void()> probe) {
  // With ids 1000 and 1001 waiting and 1000 then run, the size is 1 and gives 1001, which is
  // taken; the loop goes on to 1002.
  UINT id = static_cast<UINT>(1000 + Probes().size());
  while (Probes().count(id)) ++id;
  Probes()[id] = std::move(probe);
  // The times are unsigned, so a moment already past would wrap round to a huge delay.
  ASSERT_GE(at, Now());
  // ProbeTimer finds the probe by this id, so the timer must report the same id although it has no
  // window.
  SetTimer(0, id, static_cast<UINT>(at - Now()), ProbeTimer);
}

::testing::AssertionResult SaverTest::EndedAt(uint32_t ms) const {
  if (!EndedBeforeLimit()) return ::testing::AssertionFailure() << "the run went on to its limit";
  if (Now() != ms) return ::testing::AssertionFailure() << "it ended at " << Now() << " ms";
  return ::testing::AssertionSuccess();
}

void SaverTest::WriteProfile(LPCSTR section, LPCSTR key, LPCSTR value) {
  ASSERT_TRUE(WritePrivateProfileString(section, key, value, "control.ini"));
}

std::string SaverTest::ReadProfile(LPCSTR section, LPCSTR key) {
  char text[256];
  // The default text tells a missing key from one stored empty.
  GetPrivateProfileString(section, key, "<absent>", text, sizeof text, "control.ini");
  return text;
}

void SaverTest::ProtectWith(LPCSTR password) {
  WriteProfile(kSaverSection, "PWProtected", "1");
  if (password) WriteProfile(kSharedSection, "Password", Scrambled(password).c_str());
}

std::string Scrambled(LPCSTR text) {
  char buffer[kPasswordBufferSize] = {};
  // At most size - 1 characters are copied into the zeroed buffer, so longer passwords are cut and
  // the last byte stays 0.
  std::strncpy(buffer, text, sizeof buffer - 1);
  ScramblePassword(buffer);
  return buffer;
}

std::string OtherCase(std::string text) {
  for (char& c : text) {
    auto b = static_cast<unsigned char>(c);
    // Upper and lower are both worked out before c changes, so a letter is not turned back: 'a'
    // (0x61) becomes 0x41 and stays so. 0xD7 and 0xF7 are the multiplication and division signs,
    // which lie inside the letter ranges.
    bool upper = (b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7);
    bool lower = (b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7);
    if (upper) c = static_cast<char>(b + 0x20);
    if (lower) c = static_cast<char>(b - 0x20);
  }
  return text;
}

std::string TextOf(HWND hwnd) {
  char text[256];
  GetWindowText(hwnd, text, sizeof text);
  return text;
}

std::vector<std::string> ChildTexts(HWND hwnd) {
  std::vector<std::string> texts;
  if (user::Window* w = user::FindWindow(hwnd))
    for (HWND child : w->children) texts.push_back(TextOf(child));
  return texts;
}

// Reading the icon puts 0 in its place, so ask only once per window.
HICON IconOf(HWND window, int16_t control) {
  // Setting an icon answers with the one shown before.
  return static_cast<HICON>(SendDlgItemMessage(window, control, STM_SETICON, 0, 0));
}

HWND ActiveWindowCaptioned(LPCSTR caption) {
  HWND active = GetActiveWindow();
  return active && TextOf(active) == caption ? active : 0;
}

}  // namespace w16::testing
