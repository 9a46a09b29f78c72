// Modules, exports, the module's strings and the local heap.
#include <gtest/gtest.h>

#include <cstring>

#include "kernel/module.h"
#include "support/platform_fixture.h"

namespace w16::testing {
namespace {

LRESULT Exported(HWND, UINT, WPARAM, LPARAM) { return 7; }
LRESULT NotExported(HWND, UINT, WPARAM, LPARAM) { return 8; }

const W16EXPORT kExports[] = {{"EXPORTED", 3, W16_EXPORT_PROC(Exported)}};
const W16STRING kStrings[] = {{1000, "PWProtected"}, {1008, "Not enough memory to start Help."}};
const W16MODULEDEF kModule = {"KMOD", "SCRNSAVE :Kernel", 4000, 5000, kExports, kStrings, {}};

class KernelTest : public PlatformTest {
 protected:
  void SetUp() override {
    SessionOptions options;
    options.module = &kModule;
    Start(std::move(options));
  }
};

TEST_F(KernelTest, ProcInstancesOnlyForExportedProcedures) {
  FARPROC p = MakeProcInstance(W16_EXPORT_PROC(Exported), instance_);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(p)(0, 0, 0, 0), 7);
  FreeProcInstance(p);
  EXPECT_EQ(MakeProcInstance(W16_EXPORT_PROC(NotExported), instance_), nullptr);
  EXPECT_EQ(MakeProcInstance(W16_EXPORT_PROC(Exported), 0), nullptr);
}

TEST_F(KernelTest, ProcAddressByNameWithoutCaseAndByOrdinal) {
  EXPECT_EQ(GetProcAddress(instance_, "exported"), W16_EXPORT_PROC(Exported));
  EXPECT_EQ(GetProcAddress(instance_, MAKEINTRESOURCE(3)), W16_EXPORT_PROC(Exported));
  EXPECT_EQ(GetProcAddress(instance_, "Missing"), nullptr);
  EXPECT_EQ(GetProcAddress(0, "EXPORTED"), nullptr);
}

TEST_F(KernelTest, PenModuleIsReportedOnlyWhenInstalled) {
  EXPECT_EQ(GetSystemMetrics(SM_PENWINDOWS), 0);
  HMODULE pen = kernel::LoadModule(kEmptyModule);
  kernel::SetPenWindowsModule(pen);
  EXPECT_EQ(GetSystemMetrics(SM_PENWINDOWS), static_cast<int16_t>(pen));
}

TEST_F(KernelTest, LoadStringCutsToTheBuffer) {
  char buffer[6];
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
  EXPECT_EQ(static_cast<unsigned char*>(a)[443], 0) << "zero-filled";
  EXPECT_EQ(LocalAlloc(LPTR, 4000), nullptr) << "more than the 4000-byte heap holds";
  EXPECT_EQ(LocalFree(a), nullptr);
  HLOCAL b = LocalAlloc(LPTR, 3900);
  EXPECT_NE(b, nullptr) << "freed space is reused";
  int notOurs = 0;
  EXPECT_EQ(LocalFree(&notOurs), &notOurs);
}

}  // namespace
}  // namespace w16::testing
