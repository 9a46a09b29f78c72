// Runs the test saver in-process: a fresh session with its module, a
// profile folder of the test's own, scripted input, and probes that look at
// the program from inside whatever message loop is running at a given time.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/platform_fixture.h"

namespace w16::testing {

constexpr char kSaverSection[] = "ScreenSaver.TestSaver";
constexpr char kSharedSection[] = "ScreenSaver";

class SaverTest : public PlatformTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts anew: all program state back to zero, `script` as the scripted
  // input, and a run limit that ends a run that would go on for ever.
  void StartSaver(const std::string& script = "", uint32_t runLimit = 10000, int width = 640,
                  int height = 480);
  int16_t RunWinMain(const char* commandLine, HINSTANCE previous = 0);
  // What WinMain does before it picks a mode, for tests that call the
  // routines or dialogs directly.
  void PrepareHost();
  // Runs `probe` when the clock reaches `at` ms, from the loop running then.
  void At(uint32_t at, std::function<void()> probe);
  // The run ended by itself rather than at the run limit.
  bool EndedBeforeLimit() const { return !CurrentSession().runLimitReached; }
  // It ended by itself at `ms` on the clock.
  ::testing::AssertionResult EndedAt(uint32_t ms) const;

  void WriteProfile(LPCSTR section, LPCSTR key, LPCSTR value);
  std::string ReadProfile(LPCSTR section, LPCSTR key);  // "<absent>" when absent
  // PWProtected on for the test saver, and the stored form of `password`
  // (nothing stored when null).
  void ProtectWith(LPCSTR password);
  std::string StoredPassword() { return ReadProfile(kSharedSection, "Password"); }

  std::string profileDir_;
};

std::string Scrambled(LPCSTR text);
// Every letter in the other case (code page 1252), as a hand-edited profile
// might hold a stored password.
std::string OtherCase(std::string text);
std::string TextOf(HWND hwnd);
// The texts of a window's children, in order: how a test reads a message box.
std::vector<std::string> ChildTexts(HWND hwnd);
// The icon of a message box, or of a dialog's icon control (id 108 given).
HICON IconOf(HWND window, int16_t control = -1);
// A message box or dialog that is up: the active window when it has this caption.
HWND ActiveWindowCaptioned(LPCSTR caption);

}  // namespace w16::testing
