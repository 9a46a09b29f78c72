// WritePrivateProfileStringIf: a write that happens only while the key
// still holds what the caller saw, so that a change another program made in
// between is never overwritten unseen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/session.h"
#include "w16/kernel.h"

namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(ProfileWriteIf, WritesOnlyWhileTheKeyHoldsWhatWasSeen) {
  std::string pattern = (fs::temp_directory_path() / "w16-write-if-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path root = pattern;
  w16::CurrentSession().profileDir = root.string();
  const std::string before = "[ScreenSaver]\nPassword=ONE\nOther=1\n";
  const struct {
    const char* behaviour;
    const char* key;
    const char* expected;
    const char* value;  // null: remove the key
    int16_t result;
    std::string after;
  } cases[] = {
      {"what was seen, in another case", "Password", "one", "TWO", PROFILE_WRITTEN,
       "[ScreenSaver]\nPassword=TWO\nOther=1\n"},
      {"something else by now", "Password", "ZERO", "TWO", PROFILE_CHANGED, before},
      {"nothing seen, something there now", "Password", "", "TWO", PROFILE_CHANGED, before},
      {"nothing seen, nothing there", "Absent", "", "x", PROFILE_WRITTEN,
       "[ScreenSaver]\nPassword=ONE\nOther=1\nAbsent=x\n"},
      {"removed only as seen", "Password", "ONE", nullptr, PROFILE_WRITTEN,
       "[ScreenSaver]\nOther=1\n"},
      {"a value that cannot be stored", "Password", "ONE", "two\nlines", PROFILE_NOT_WRITTEN,
       before},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.behaviour);
    std::ofstream(root / "control.ini", std::ios::binary) << before;
    EXPECT_EQ(WritePrivateProfileStringIf("ScreenSaver", c.key, c.expected, c.value, "control.ini"),
              c.result);
    EXPECT_EQ(Contents(root / "control.ini"), c.after);
  }
  // A file that cannot be written is not written, whatever it holds.
  fs::remove(root / "control.ini");
  fs::create_directory(root / "control.ini");
  EXPECT_EQ(WritePrivateProfileStringIf("ScreenSaver", "Password", "", "x", "control.ini"),
            PROFILE_NOT_WRITTEN);
  w16::CurrentSession().profileDir.clear();
  fs::remove_all(root);
}

}  // namespace
