// Modules, exports, strings and the local heap.
#include <gtest/gtest.h>

#include <cstring>

#include "kernel/module.h"
#include "support/platform_fixture.h"

namespace w16::testing {
namespace {

// The two procedures return different numbers, so a call through a pointer shows which one ran.
// Only this one is listed in kExports.
LRESULT Exported(HWND, UINT, WPARAM, LPARAM) { return 7; }
LRESULT NotExported(HWND, UINT, WPARAM, LPARAM) { return 8; }

// Name, ordinal and procedure; lookups by either of the first two must lead to the third.
const W16EXPORT kExports[] = {{"EXPORTED", 3, W16_EXPORT_PROC(Exported)}};
const W16STRING kStrings[] = {{1000, "PWProtected"}, {1008, "Not enough memory to start Help."}};
// The heap test depends on the 4000 here; change them together.
const W16MODULEDEF kModule = {"KMOD", "SCRNSAVE :Kernel", 4000, 5000, kExports, kStrings, {}};

class KernelTest : public PlatformTest {
 protected:
  // Runs before each test, so each starts with a session of its own. The options keep a pointer to
  // kModule, which is static and outlives it.
  void SetUp() override {
    SessionOptions options;
    options.module = &kModule;
    Start(std::move(options));
  }
};

TEST_F(KernelTest, ProcInstancesOnlyForExportedProcedures) {
  FARPROC p = MakeProcInstance(W16_EXPORT_PROC(Exported), instance_);
  ASSERT_NE(p, nullptr);
  // Calls through the returned pointer; 7 proves that it reaches Exported.
  EXPECT_EQ(reinterpret_cast<WNDPROC>(p)(0, 0, 0, 0), 7);
  FreeProcInstance(p);
  EXPECT_EQ(MakeProcInstance(W16_EXPORT_PROC(NotExported), instance_), nullptr);
  // Being exported is not enough: instance 0 is refused too.
  EXPECT_EQ(MakeProcInstance(W16_EXPORT_PROC(Exported), 0), nullptr);
}

TEST_F(KernelTest, ProcAddressByNameWithoutCaseAndByOrdinal) {
  EXPECT_EQ(GetProcAddress(instance_, "exported"), W16_EXPORT_PROC(Exported));
  EXPECT_EQ(GetProcAddress(instance_, MAKEINTRESOURCE(3)), W16_EXPORT_PROC(Exported));
  EXPECT_EQ(GetProcAddress(instance_, "Missing"), nullptr);
  EXPECT_EQ(GetProcAddress(0, "EXPORTED"), nullptr);
}

TEST_F(KernelTest, PenModuleIsReportedOnlyWhenInstalled) {
  // Must be read before the module is set below, to see the state without one.
  EXPECT_EQ(GetSystemMetrics(SM_PENWINDOWS), 0);
  HMODULE pen = kernel::LoadModule(kEmptyModule);
  kernel::SetPenWindowsModule(pen);
  // The metric is the module handle itself, brought to the same signed 16 bits for the comparison.
  EXPECT_EQ(GetSystemMetrics(SM_PENWINDOWS), static_cast<int16_t>(pen));
}

TEST_F(KernelTest, LoadStringCutsToTheBuffer) {
  char buffer[6];
  // Six bytes hold five characters and the closing zero, which the result does not count.
  EXPECT_EQ(LoadString(instance_, 1000, buffer, sizeof buffer), 5);
  EXPECT_STREQ(buffer, "PWPro");
  char big[64];
  EXPECT_EQ(LoadString(instance_, 1000, big, sizeof big), 11);
  EXPECT_STREQ(big, "PWProtected");
  std::strcpy(big, "old");
  EXPECT_EQ(LoadString(instance_, 1234, big, sizeof big), 0);
  EXPECT_STREQ(big, "old") << "a missing entry leaves the buffer alone";
}

TEST_F(KernelTest, LocalHeapHoldsWhatTheModuleDeclares) {
  HLOCAL a = LocalAlloc(LPTR, 444);
  ASSERT_NE(a, nullptr);
  // Byte 443 is the last of the 444 asked for.
  EXPECT_EQ(static_cast<unsigned char*>(a)[443], 0) << "zero-filled";
  EXPECT_EQ(LocalAlloc(LPTR, 4000), nullptr) << "more than the 4000-byte heap holds";
  EXPECT_EQ(LocalFree(a), nullptr);
  // Fits only because a was freed: 444 + 3900 is more than 4000.
  HLOCAL b = LocalAlloc(LPTR, 3900);
  EXPECT_NE(b, nullptr) << "freed space is reused";
  int notOurs = 0;
  // LocalFree returns null on success and the handle itself on failure, as for this address from
  // the stack.
  EXPECT_EQ(LocalFree(&notOurs), &notOurs);
}

TEST(Strings, CaseFoldingFollowsCodePage1252) {
  // Accented letters move down by 0x20, so 0xE0 becomes 0xC0 and 0xFE becomes 0xDE. The division
  // sign 0xF7 lies among them but is no letter and stays, as does 0xFF.
  char text[] = "abz\xE0\xF7\xFE\xFF!";
  AnsiUpper(text);
  EXPECT_STREQ(text, "ABZ\xC0\xF7\xDE\xFF!");
  EXPECT_EQ(lstrcmpi("Password", "PASSWORD"), 0);
  EXPECT_EQ(lstrcmpi("\xE9t\xE9", "\xC9T\xC9"), 0);
  EXPECT_NE(lstrcmpi("abc", "abd"), 0);
  EXPECT_NE(lstrcmpi("/s", "/s "), 0);
  EXPECT_EQ(lstrlen(""), 0);
}

TEST(Strings, WsprintfFormatsSixteenBitValues) {
  struct Case {
    const char* want;
    // A copy of the text, since all the calls below write to the same buffer.
    std::string got;
  };
  char b[64];
  std::vector<Case> cases;
  wsprintf(b, "%u", 0);
  cases.push_back({"0", b});
  wsprintf(b, "%u", 65535);
  cases.push_back({"65535", b});
  // As a WORD, -1 is 65535 and must print without a sign.
  wsprintf(b, "%u", static_cast<WORD>(static_cast<int16_t>(-1)));
  cases.push_back({"65535", b});
  wsprintf(b, "%d", static_cast<int16_t>(-5));
  cases.push_back({"-5", b});
  wsprintf(b, "%s=%04x", "k", 0xAB);
  cases.push_back({"k=00ab", b});
  // %lu and %ld read 32 bits, so the argument is cast to a type of that size.
  wsprintf(b, "%lu", static_cast<DWORD>(70000));
  cases.push_back({"70000", b});
  wsprintf(b, "%ld|%X", static_cast<LONG>(-70000), 0xBEEF);
  cases.push_back({"-70000|BEEF", b});
  // A minus pads on the right and overrides the zero flag, so 9 in width 3 gives "9  " and not
  // "009".
  wsprintf(b, "[%-4d][%5s][%-03u]", 7, "ab", 9);
  cases.push_back({"[7   ][   ab][9  ]", b});
  // %% prints one percent sign, and the unknown %q prints just its letter.
  wsprintf(b, "%c%%%q", 'x');
  cases.push_back({"x%q", b});
  wsprintf(b, "[%s]", static_cast<const char*>(nullptr));
  cases.push_back({"[]", b});
  wsprintf(b, "50%");  // a format that ends inside a conversion reads no argument
  cases.push_back({"50", b});
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

}  // namespace
}  // namespace w16::testing
